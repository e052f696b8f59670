#!/usr/bin/env bash
# Runs clang-tidy's checks (.clang-tidy) over the release build's sources; a path pattern narrows
# it (scripts/tidy.sh 'core/').
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/release/compile_commands.json ] || cmake --preset default >/dev/null
# GCC-only options in the compile commands are not clang-tidy's business.
run-clang-tidy -p build/release -quiet -extra-arg=-Wno-unknown-warning-option "${1:-.}"
