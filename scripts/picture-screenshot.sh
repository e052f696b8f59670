#!/usr/bin/env bash
# Makes docs/screenshots/picture-clue.png under Xvfb: the main window reading a clipping of a
# puzzle page through File > Open Picture..., with the dialog showing the picture and what was
# read.
# Usage: scripts/picture-screenshot.sh [BUILD_DIR] [PICTURE]
#   (defaults: build/release, built first; the tests' page of a puzzle)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-}
picture=$(realpath "${2:-tests/picture/data/page.png}")
if [ -z "$build" ]; then
  cmake --preset default >/dev/null
  cmake --build --preset default --target cluewright
  build=build/release
fi
program=$(realpath "$build/app/cluewright")
out=$PWD/docs/screenshots
mkdir -p "$out"

if [ -z "${CLUEWRIGHT_IN_XVFB:-}" ]; then
  CLUEWRIGHT_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$build" "$picture"
fi

. scripts/lib/xvfb-program.sh
# File > Open Picture..., then the file's full name in the file dialog.
xdotool key alt+f
sleep 0.5
xdotool key p
chooser=$(find_window --name '^Open Picture$')
xdotool windowfocus --sync "$chooser"
sleep 0.5
xdotool type --delay 10 "$picture"
xdotool key Return
dialog=$(find_window --name '^Clue from a Picture$')
# The reading is in once the button to use it is enabled; a few seconds are plenty.
sleep 6
# The dialog beside the window, so the picture shows both.
xdotool windowmove "$main" 20 20
xdotool windowmove "$dialog" 550 20
sleep 0.5
import -window root -crop 1280x640+0+0 "$out/picture-clue.png"
echo "wrote $out/picture-clue.png"
