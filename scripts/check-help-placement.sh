#!/usr/bin/env bash
# Opens the help with F1 under a real window manager (openbox on Xvfb) at several screen sizes
# and scale factors, and checks with xwininfo that no pixel of the help window (frame included) is
# off the screen or over the clue or solution box, and that the main window stays on the screen.
# Prints one line per setup and saves a screenshot of each.
# Usage: scripts/check-help-placement.sh [PROGRAM [SHOTS_DIR]]
#   (default: build/release/app/cluewright, built by the caller; screenshots in
#   /tmp/help-placement-shots). Exits 0 when every setup passes, 1 when one fails, 77 when a tool
#   is missing (scripts/install-deps.sh installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/release/app/cluewright}")
shots=${2:-/tmp/help-placement-shots}
mkdir -p "$shots"
for tool in Xvfb openbox xdotool xwininfo xprop import; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/install-deps.sh" >&2; exit 77; }
done

# WIDTHxHEIGHT SCALE [PANEL [LOOK]]: PANEL reserves that many pixels at the bottom, as a task bar
# does; LOOK "dark" gives the desktop qt6ct's dark colours and a 16 pt font.
setups=(
  "1024x768 1"
  "1366x768 1"
  "1920x1080 1"
  "1366x768 1.5"
  "1920x1080 2"
  "800x600 1"
  "1366x768 1 40"
  "1366x768 1 0 dark"
)

work=$(mktemp -d)
pids=()
stop_all() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  pids=()
}
trap 'stop_all; rm -rf "$work"' EXIT

# Waits up to 20 s for a window that the window manager manages, shown, named to match and not
# the window $2, printing its id.
find_window() {
  local deadline=$((SECONDS + 20)) id
  while [ $SECONDS -lt $deadline ]; do
    for id in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*'); do
      [ $((id)) = "${2:-}" ] && continue
      xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable' || continue
      [[ "$(xdotool getwindowname "$id" 2>/dev/null)" =~ $1 ]] && { echo $((id)); return 0; }
    done
    sleep 0.1
  done
  return 1
}

# "x y width height" of a window's client area on the screen.
client_rect() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
    /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}'
}

# "x y width height" of a top-level window with the frame the window manager put round it.
frame_rect() {
  local extents left right top bottom x y w h
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | grep -o '[0-9][0-9, ]*$' | tr -d ' ')
  IFS=, read -r left right top bottom <<<"${extents:-0,0,0,0}"
  read -r x y w h < <(client_rect "$1")
  echo $((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))
}

# The clue and solution boxes: the widest controls of the main window narrower than it and
# taller than two lines, found among its X windows (with QT_USE_NATIVE_WINDOWS Qt makes every
# control one).
text_boxes() {
  local client_w
  read -r _ _ client_w _ < <(client_rect "$1")
  xwininfo -tree -id "$1" | grep -oE '[0-9]+x[0-9]+[+-]+[0-9]+[+-]+[0-9]+ +[+-]+[0-9]+[+-]+[0-9]+$' |
    awk -F'[x+ ]+' -v client_w="$client_w" '$1 < client_w && $2 >= 40 {print $5, $6, $1, $2}' |
    sort -k3,3nr -k2,2n | awk 'NR == 1 {widest = $3} $3 == widest' | uniq
}

overlap() {  # two "x y w h" rectangles: 0 when they share a pixel
  local ax ay aw ah bx by bw bh
  read -r ax ay aw ah <<<"$1"
  read -r bx by bw bh <<<"$2"
  [ $ax -lt $((bx + bw)) ] && [ $bx -lt $((ax + aw)) ] && [ $ay -lt $((by + bh)) ] &&
    [ $by -lt $((ay + ah)) ]
}

inside() {  # rectangle $1 within the screen $2 x $3
  local x y w h
  read -r x y w h <<<"$1"
  [ $x -ge 0 ] && [ $y -ge 0 ] && [ $((x + w)) -le $2 ] && [ $((y + h)) -le $3 ]
}

failed=0
printf '%-22s %-22s %-22s %s\n' setup "help (frame)" "main window (frame)" result
for setup in "${setups[@]}"; do
  read -r size scale panel look <<<"$setup"
  panel=${panel:-0}
  look=${look:-}
  screen_w=${size%x*} screen_h=${size#*x}
  name="${size}-scale${scale}${panel:+-panel$panel}"
  name=${name%-panel0}${look:+-$look}
  theme=
  if [ "$look" = dark ]; then
    [ -d /usr/share/qt6ct/colors ] || { echo "skipped $name: qt6ct is missing"; continue; }
    theme=qt6ct
    mkdir -p "$work/$name/.config/qt6ct"
    cat >"$work/$name/.config/qt6ct/qt6ct.conf" <<CONF
[Appearance]
color_scheme_path=/usr/share/qt6ct/colors/darker.conf
custom_palette=true
style=Fusion
[Fonts]
general="DejaVu Sans,16,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
fixed="DejaVu Sans Mono,16,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
CONF
  fi
  mkdir -p "$work/$name/.config/openbox"
  cat >"$work/$name/.config/openbox/rc.xml" <<XML
<?xml version="1.0"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>0</top><bottom>$panel</bottom><left>0</left><right>0</right></margins>
</openbox_config>
XML
  exec {display_fd}<> <(:)
  Xvfb -displayfd "$display_fd" -screen 0 "${size}x24" -nolisten tcp >"$work/$name/xvfb.log" 2>&1 &
  pids+=($!)
  read -r -t 10 display <&"$display_fd" || { echo "Xvfb did not start" >&2; exit 2; }
  exec {display_fd}<&-
  export DISPLAY=:$display
  HOME="$work/$name" XDG_CONFIG_HOME="$work/$name/.config" openbox >"$work/$name/openbox.log" 2>&1 &
  pids+=($!)
  sleep 0.5
  env -u QT_QPA_PLATFORM HOME="$work/$name" XDG_CONFIG_HOME="$work/$name/.config" \
    XDG_DATA_HOME="$work/$name/.local/share" QT_SCALE_FACTOR="$scale" QT_USE_NATIVE_WINDOWS=1 \
    ${theme:+QT_QPA_PLATFORMTHEME=$theme} \
    "$program" >"$work/$name/program.log" 2>&1 &
  pids+=($!)

  result=ok
  # The splash comes first; a key closes it sooner than its timer. Escape does nothing in the
  # main window, should it get there first.
  splash=
  if splash=$(find_window '^Cluewright$'); then
    xdotool windowactivate --sync "$splash" 2>/dev/null || true
    xdotool key Escape
  fi
  main=
  [ "$result" = ok ] && { main=$(find_window '^Cluewright( \(|$)' "$splash") || result="no main window"; }
  help=
  if [ "$result" = ok ]; then
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    sleep 0.3
    xdotool key F1
    help=$(find_window '^Cluewright Help$') || result="no help window"
  fi
  help_rect=- main_rect=-
  if [ "$result" = ok ]; then
    sleep 1.5  # the window manager frames the help, which then places itself by that frame
    help_rect=$(frame_rect "$help")
    main_rect=$(frame_rect "$main")
    usable_h=$((screen_h - panel))
    inside "$help_rect" "$screen_w" "$usable_h" || result="help off the screen or over the panel"
    inside "$main_rect" "$screen_w" "$usable_h" || result="main window off the screen"
    boxes=$(text_boxes "$main")
    [ "$(wc -l <<<"$boxes")" -eq 2 ] || result="clue and solution boxes not found"
    while read -r box; do
      [ -n "$box" ] && overlap "$help_rect" "$box" && result="help over a text box at $box"
    done <<<"$boxes"
  fi
  import -window root "$shots/$name.png" 2>/dev/null || true
  [ "$result" = ok ] || failed=1
  label="$size x$scale"
  [ "$panel" -gt 0 ] && label+=" panel $panel"
  [ -n "$look" ] && label+=" $look"
  printf '%-22s %-22s %-22s %s\n' "$label" "$help_rect" "$main_rect" "$result"
  stop_all
done
echo "screenshots in $shots"
exit $failed
