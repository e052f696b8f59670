# Sourced by the screenshot scripts once they run inside xvfb-run: starts the program in a fresh
# home (so no desktop settings or save file of the caller's leak into the pictures), passes its
# splash and gives its main window the focus, in $main. Needs $program; sets $home and $pid.

home=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$home"' EXIT
env -u QT_QPA_PLATFORM HOME="$home" XDG_CONFIG_HOME="$home/.config" \
  XDG_DATA_HOME="$home/.local/share" "$program" >"$home/program.log" 2>&1 &
pid=$!

# Prints the first visible window found by these xdotool search options and pattern other than
# the window $skip, waiting up to 30 s.
skip=
find_window() {
  local deadline=$((SECONDS + 30)) id
  while [ $SECONDS -lt $deadline ]; do
    for id in $(xdotool search --onlyvisible "$@" 2>/dev/null); do
      [ "$id" != "$skip" ] && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  echo "no window found by: $*" >&2
  cat "$home/program.log" >&2
  return 1
}

# The splash comes first, with the program's window class; a key closes it sooner than its timer.
splash=$(find_window --classname '^cluewright$')
xdotool windowfocus --sync "$splash" key space 2>/dev/null || true
skip=$splash
main=$(find_window --name '^Cluewright$')
# No window manager runs, so the window is given the focus directly.
xdotool windowfocus --sync "$main"
sleep 0.5
