#!/usr/bin/env bash
# Runs clang-tidy's checks (.clang-tidy) over the release build's sources and fails on any finding
# (every check is an error there); a path pattern narrows it (scripts/tidy.sh 'core/'). TIDY_JOBS
# sets how many run at once (all processors by default).
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/release/compile_commands.json ] || cmake --preset default >/dev/null
# GCC-only options in the compile commands are not clang-tidy's business.
run-clang-tidy -p build/release -quiet -j "${TIDY_JOBS:-$(nproc)}" \
  -extra-arg=-Wno-unknown-warning-option "${1:-.}"
