#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the release build with clang-tidy's
# checks over it, the AddressSanitizer and UndefinedBehaviorSanitizer build, ThreadSanitizer over
# the tests that run threads of their own (the solver's and the command line's), then, where clang
# is installed, each fuzz target for a bounded time (FUZZ_SECONDS each, 25 by default; 0 skips
# fuzzing).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# One style: any drift from .clang-format fails the run before anything is built.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
for preset in default asan tsan; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
  # Any finding fails; the checks read the release build's generated headers.
  if [ "$preset" = default ]; then scripts/tidy.sh; fi
done

# Each target starts from its committed seeds and keeps what it finds in build/fuzz/corpus. A
# crash input lands in build/fuzz/artifacts/<target>/; committed to tests/fuzz/regressions/<target>/
# it is replayed by every normal test run.
fuzz_seconds=${FUZZ_SECONDS:-25}
if [ "$fuzz_seconds" -gt 0 ] && command -v clang++ >/dev/null; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz
  failed=()
  printf '%-14s %12s %8s %8s  %s\n' target executions cov ft result
  for harness in tests/fuzz/*_fuzz.cpp; do
    target=$(basename "$harness" _fuzz.cpp)
    corpus=build/fuzz/corpus/$target artifacts=build/fuzz/artifacts/$target
    log=build/fuzz/logs/$target.log
    mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
    result=ok
    build/fuzz/tests/fuzz/fuzz_"$target" -max_total_time="$fuzz_seconds" -print_final_stats=1 \
      -rss_limit_mb=2048 -artifact_prefix="$artifacts/" "$corpus" "tests/fuzz/corpus/$target" \
      >"$log" 2>&1 || { result="FAILED, see $log and $artifacts"; failed+=("$target"); }
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    features=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    printf '%-14s %12s %8s %8s  %s\n' "$target" "${executions:-?}" "${coverage:-?}" \
      "${features:-?}" "$result"
  done
  if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzzing found failures in: ${failed[*]}" >&2
    exit 1
  fi
elif [ "$fuzz_seconds" -gt 0 ]; then
  echo "fuzzing skipped: clang++ is not installed"
fi
