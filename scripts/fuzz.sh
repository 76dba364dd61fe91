#!/usr/bin/env bash
# Long fuzzing on demand (the test command runs a short, seeded one).
#   bash scripts/fuzz.sh [SECONDS] [SEED]      seeded driver, sanitizer build: SECONDS
#                                              without the editor, then as long with it
#   bash scripts/fuzz.sh --clap|--lv2|--vst3 [SECONDS] [SEED]
#                                              the seeded CLAP, LV2 or VST 3 host calls,
#                                              sanitizer build, for SECONDS; prints calls
#                                              per second
#   bash scripts/fuzz.sh --libfuzzer [SECONDS] coverage-guided, clang build, editor
#                                              included; corpus in build/libfuzzer/corpus
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$REPO"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

if [ "${1:-}" = "--libfuzzer" ]; then
  seconds="${2:-600}"
  # Only the fuzzer and the libraries it loads: the rest is for gcc.
  log="$(mktemp)"
  if ! { cmake --preset libfuzzer && cmake --build --preset libfuzzer -j "$JOBS" \
           --target request_libfuzzer ambivell_plugin ambivell_plugin_headless; } >"$log" 2>&1; then
    cat "$log"; rm -f "$log"; exit 1
  fi
  rm -f "$log"
  mkdir -p build/libfuzzer/corpus
  AMBIVELL_HEADLESS_PLUGIN="$REPO/build/libfuzzer/bin/AmbivellHeadless.so" \
    build/libfuzzer/bin/request_libfuzzer -max_total_time="$seconds" -max_len=4096 \
    -artifact_prefix=build/libfuzzer/ build/libfuzzer/corpus
  exit
fi

if [ "${1:-}" = "--clap" ] || [ "${1:-}" = "--lv2" ] || [ "${1:-}" = "--vst3" ]; then
  test="${1#--}_fuzz_test"
  seconds="${2:-600}"
  seed="${3:-$(( (RANDOM << 15) | RANDOM ))}"
  build_preset sanitizers
  ensure_display
  echo "fuzzing ${1#--} for $seconds s from seed $seed"
  # Through ctest, which gives the test the plug-in's paths.
  AMBIVELL_FUZZ_SECONDS="$seconds" AMBIVELL_FUZZ_SEED="$seed" \
    ctest --preset sanitizers -R "^$test\$" --timeout $((seconds + 600)) -V | grep -E "calls per second|Failure|fault|Which is|replay|Passed|Failed"
  exit "${PIPESTATUS[0]}"
fi

seconds="${1:-600}"
seed="${2:-$(( (RANDOM << 15) | RANDOM ))}"
build_preset sanitizers
echo "fuzzing for $seconds s from seed $seed"
AMBIVELL_PLUGIN="$REPO/build/sanitizers/bin/Ambivell.so" \
  AMBIVELL_HEADLESS_PLUGIN="$REPO/build/sanitizers/bin/AmbivellHeadless.so" AMBIVELL_FUZZ_SECONDS="$seconds" AMBIVELL_FUZZ_SEED="$seed" \
  build/sanitizers/bin/fuzz_test
