#!/bin/sh
# Usage: check_no_chmlib.sh PROGRAM READER LIBRARY...
# PROGRAM, linked with the help viewer, and the LIBRARY archives must neither load libchm nor
# call into it; READER must, or the check could not tell.
set -eu
program=$1 reader=$2
shift 2
fail=0
if ldd "$program" | grep -q libchm; then echo "$program loads libchm"; fail=1; fi
if nm -u "$program" | grep -q ' chm_'; then echo "$program calls chmlib"; fail=1; fi
for library in "$@"; do
  if nm "$library" 2>/dev/null | grep -q ' U chm_'; then echo "$library calls chmlib"; fail=1; fi
done
ldd "$reader" | grep -q libchm || { echo "$reader does not load libchm: the check is blind"; fail=1; }
nm -D -u "$reader" | grep -q ' chm_open' || { echo "$reader does not call chm_open"; fail=1; }
[ "$fail" -eq 0 ] && echo "only the reader links chmlib"
exit "$fail"
