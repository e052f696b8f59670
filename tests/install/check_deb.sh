#!/usr/bin/env bash
# Builds the Debian package, checks that lintian finds nothing to report, that apt resolves its
# dependencies here (whether or not some version of it is installed already) and that they cover
# every library the program links, extracts it into a scratch root, checks that the extracted
# solver answers a quip, and starts the extracted window program under Xvfb: its window is shown
# and F1 finds the installed help file.
# Usage: check_deb.sh BUILD_DIR SCRATCH_DIR EXPECTED_FILES
set -euo pipefail
build=$1 scratch=$2 expected=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"

rm -rf "$scratch"
mkdir -p "$scratch/cpack" "$scratch/root"
cpack --config "$build/CPackConfig.cmake" -B "$scratch/cpack" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack could not build the package"; }
debs=("$scratch"/cpack/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "expected one .deb, found: ${debs[*]}"
deb=${debs[0]}
depends=$(dpkg-deb -f "$deb" Depends)
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
echo "Depends: $depends"

lintian --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1 ||
  { cat "$scratch/lintian.log" >&2; fail "lintian rejects the package"; }
! grep -E '^[EW]: ' "$scratch/lintian.log" || fail "lintian reports errors or warnings"

# Apt resolves what the package needs; with the same version installed it has nothing to do,
# and that is no failure.
apt-get install --simulate "$deb" >"$scratch/apt.log" 2>&1 ||
  { cat "$scratch/apt.log" >&2; fail "apt-get cannot resolve the package's dependencies"; }

dpkg-deb -x "$deb" "$scratch/root"
check_file_list "$scratch/root/usr" "$expected"
[ -z "$(find "$scratch/root" -mindepth 1 -maxdepth 1 ! -name usr)" ] ||
  fail "the package installs outside /usr"
check_desktop_files "$scratch/root/usr"
check_solver "$scratch/root/usr"

# Each library the programs link must come from a package the package depends on.
program=$scratch/root/usr/bin/cluewright
depends_names=" $(echo "$depends" | sed -E 's/\([^)]*\)//g; s/[,|]/ /g' | xargs) "
for elf in "$program" "$scratch/root/usr/libexec/cluewright/cluewright-picture-reader"; do
  for lib in $(readelf -d "$elf" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    # Several packages may hold a library of this name (libm.so.6: libc6, and libc6-i386 for
    # /lib32); one of them in Depends is enough.
    owners=$(dpkg -S "*/$lib" 2>/dev/null | sed -E 's/: .*//; s/, /\n/g' | sed 's/:.*//' | sort -u)
    [ -n "$owners" ] || fail "no installed package holds $lib"
    found=
    for owner in $owners; do [[ $depends_names == *" $owner "* ]] && found=$owner; done
    [ -n "$found" ] || fail "$lib comes from $(echo $owners), none of which Depends names"
  done
done

xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  bash "$here/run_installed.sh" "$program" "$scratch/root/usr/share/applications" "$scratch/home"
echo "package OK"
