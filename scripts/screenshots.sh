#!/usr/bin/env bash
# Makes the README's screenshots under Xvfb: the main window with a part-solved puzzle, and the
# same puzzle with a revealed letter and a wrong guess marked, and the help viewer. Writes
# docs/screenshots/main-window.png, hints.png and help-viewer.png, and the help's picture of the
# window, help/images/window.png (the puzzle its page describes).
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default: the release preset's build, built first)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -eq 0 ]; then
  scripts/install-deps.sh
  cmake --preset default >/dev/null
  cmake --build --preset default --target cluewright
  build=build/release
else
  build=$1
fi
program=$(realpath "$build/app/cluewright")
out=$PWD/docs/screenshots
mkdir -p "$out"

if [ -z "${CLUEWRIGHT_IN_XVFB:-}" ]; then
  CLUEWRIGHT_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash ${BASH_XTRACE:+-x} "$0" "$build"
fi

# "WHEN A CLOCK IS HUNGRY, IT GOES BACK FOUR SECONDS." enciphered A-Z -> QWERTYUIOPASDFGHJKLZXCVBNM.
clue='VITF Q ESGEA OL IXFUKN, OZ UGTL WQEA YGXK LTEGFRL.'
guesses=(T=e G=o E=c L=s Z=t O=i I=h X=u)  # cipher letter=guess; Alt+letter reaches its box

. scripts/lib/xvfb-program.sh

# The help's page on the window describes this puzzle: t, h and e under Q, M and V.
xdotool type --delay 15 'QMV RDQ ZDQ'
for guess in q=t m=h v=e; do
  xdotool key "alt+${guess%=*}" && xdotool type "${guess#*=}"
done
sleep 0.5
import -window "$main" "$PWD/help/images/window.png"
xdotool key alt+f c  # File, Clear
sleep 0.3
xdotool windowfocus --sync "$main"

xdotool type --delay 15 "$clue"
for guess in "${guesses[@]}"; do
  letter=${guess%=*}
  xdotool key "alt+${letter,,}"  # an upper-case key name would add Shift
  xdotool type "${guess#*=}"
done
sleep 0.5
import -window "$main" "$out/main-window.png"

# A wrong guess under U (it stands for g), then a revealed letter and a check: their marks.
xdotool key alt+u
xdotool type b
xdotool key F5
sleep 3  # the first hint opens the word data
xdotool key F6
sleep 2
import -window "$main" "$out/hints.png"

xdotool key F1
help=$(find_window --name '^Cluewright Help$')
sleep 1
import -window "$help" "$out/help-viewer.png"
echo "wrote $out/main-window.png, $out/hints.png, $out/help-viewer.png and help/images/window.png"
