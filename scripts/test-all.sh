#!/usr/bin/env bash
# Installs what is needed, builds every target and runs every test. On a
# terminal each step shows its tools' progress; otherwise each says in one
# line what it did and how long it took, and shows its output only when it
# fails.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$REPO"

bash scripts/install-deps.sh
ensure_display

status=0
tests_done='tests passed, [0-9]+ tests failed out of [0-9]+'
# The tree's own style, before anything is built.
stage "format" bash scripts/check-format.sh || status=1
for preset in linux sanitizers tsan win32 win64; do
  stage "build $preset" build_preset "$preset"
  stage "tests $preset" --summary "$tests_done" ctest --preset "$preset" -j "$JOBS" || status=1
done
# The same output bits from every build.
stage "same audio bits" bash scripts/compare-audio.sh linux sanitizers tsan win32 win64 || status=1
# The release made from the builds just tested, checked by installing it.
if stage "release" bash scripts/release.sh --no-build; then
  stage "release tests" --summary "$tests_done" ctest --preset release -j "$JOBS" || status=1
else
  status=1
fi
exit $status
