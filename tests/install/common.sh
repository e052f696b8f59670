# shellcheck shell=bash
# Shared by the install checks; sourced.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Compares the files under a prefix with the expected list (paths relative to the prefix).
check_file_list() {
  local prefix=$1 expected=$2
  diff -u <(LC_ALL=C sort "$expected") \
    <(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) ||
    fail "the files under $prefix differ from $expected (- expected, + installed)"
}

# The desktop entry and the metainfo pass their validators, and the icon the entry names exists
# in the theme at each size, drawn at that size.
check_desktop_files() {
  local prefix=$1
  local desktop=$prefix/share/applications/org.cluewright.Cluewright.desktop
  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
  appstreamcli validate --no-net --explain \
    "$prefix/share/metainfo/org.cluewright.Cluewright.metainfo.xml" ||
    fail "appstreamcli rejects the metainfo"
  local icon size
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  for size in 16 32 48 64 128; do
    local png=$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png
    file -b "$png" | grep -q "^PNG image data, $size x $size," ||
      fail "$png is not a $size x $size PNG: $(file -b "$png")"
  done
  file -b "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" | grep -q "SVG" ||
    fail "no scalable icon named $icon"
}

# The installed solver answers a quip of the tests' own, and its man page is there, compressed.
check_solver() {
  local prefix=$1 clue="DN FTOUIWGK HSQNL ZIT ZKXDHTZ TCTKN DGKFOFU QZ LOB." output
  output=$("$prefix/bin/cluewright-solve" "$clue") || fail "the installed solver failed on $clue"
  [ "$(sed -n 1p <<<"$output")" = "MY NEIGHBOR PLAYS THE TRUMPET EVERY MORNING AT SIX." ] ||
    fail "the installed solver answered: $output"
  output=$("$prefix/bin/cluewright-solve" --reveal 1 "$clue") ||
    fail "the installed solver revealed nothing for $clue"
  [[ $output =~ ^[A-Z]=[a-z]$ ]] || fail "the installed solver revealed: $output"
  gzip -t "$prefix/share/man/man1/cluewright-solve.1.gz" ||
    fail "the solver's man page is no gzip file"
}
