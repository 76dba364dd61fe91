#!/usr/bin/env bash
# Long fuzzing on demand (the test command runs a short, seeded one).
#   bash scripts/fuzz.sh [SECONDS] [SEED]      seeded driver, sanitizer build
#   bash scripts/fuzz.sh --libfuzzer [SECONDS] coverage-guided, clang build;
#                                              the corpus is kept in build/libfuzzer/corpus
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$REPO"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

if [ "${1:-}" = "--libfuzzer" ]; then
  seconds="${2:-600}"
  build_preset libfuzzer
  mkdir -p build/libfuzzer/corpus
  AMBIVELL_PLUGIN="$REPO/build/libfuzzer/bin/Ambivell.so" \
    build/libfuzzer/bin/request_libfuzzer -max_total_time="$seconds" -max_len=4096 \
    -artifact_prefix=build/libfuzzer/ build/libfuzzer/corpus
  exit
fi

seconds="${1:-600}"
seed="${2:-$(( (RANDOM << 15) | RANDOM ))}"
build_preset sanitizers
echo "fuzzing for $seconds s from seed $seed"
AMBIVELL_PLUGIN="$REPO/build/sanitizers/bin/Ambivell.so" AMBIVELL_FUZZ_SECONDS="$seconds" AMBIVELL_FUZZ_SEED="$seed" \
  build/sanitizers/bin/fuzz_test
