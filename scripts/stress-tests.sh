#!/usr/bin/env bash
# Finds flaky tests: builds each preset and runs its whole suite N times in
# ctest's repeat mode, on a machine loaded with twice as many test jobs as it
# has processors, then prints every test that failed at least once. A tool
# for developers, not part of the test command.
#   stress-tests.sh [PRESET...] [N]   default: linux sanitizers tsan, N = 20
# Restrict it to a few processors on a shared machine (taskset -c 0-3 ...):
# the load follows the processors it may use. Logs: build/PRESET/stress.log.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$REPO"

presets=()
runs=20
for arg in "$@"; do
  if [[ "$arg" =~ ^[0-9]+$ ]]; then runs="$arg"; else presets+=("$arg"); fi
done
if [ "${#presets[@]}" -eq 0 ]; then presets=(linux sanitizers tsan); fi
if [ "$runs" -lt 1 ]; then
  echo "usage: $0 [PRESET...] [N]   (N at least 1)" >&2
  exit 2
fi
jobs=$((2 * $(nproc)))

ensure_display
status=0
summary=()
for preset in "${presets[@]}"; do
  echo "== $preset: the suite $runs times, $jobs test jobs on $(nproc) processors"
  build_preset "$preset"
  log="build/$preset/stress.log"
  started=$(date +%s)
  # until-fail: a test that fails once is reported and not run again.
  if ctest --preset "$preset" -j "$jobs" --repeat "until-fail:$runs" >"$log" 2>&1; then
    failed=""
  else
    failed="$(sed -n '/^The following tests FAILED:/,$p' "$log" | sed -n 's/^[[:space:]]*[0-9]* - \(.*\)$/\1/p')"
    status=1
    [ -n "$failed" ] || failed="(ctest failed without a failing test; see $log)"
  fi
  seconds=$(($(date +%s) - started))
  tests="$(sed -n 's/.* tests passed, [0-9]* tests failed out of \([0-9]*\)$/\1/p' "$log" | tail -n 1)"
  line="$preset: ${tests:-?} tests, up to $runs runs each, ${seconds} s: "
  if [ -z "$failed" ]; then
    summary+=("${line}no test failed")
  else
    summary+=("${line}failed at least once:")
    while IFS= read -r name; do summary+=("  $name"); done <<<"$failed"
  fi
done

echo
printf '%s\n' "${summary[@]}"
exit $status
