#!/usr/bin/env bash
# Installs what is needed, builds every target and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$REPO"

bash scripts/install-deps.sh
ensure_display

status=0
# The tree's own style, before anything is built.
bash scripts/check-format.sh || status=1
for preset in linux sanitizers tsan win32 win64; do
  echo "== $preset"
  build_preset "$preset"
  ctest --preset "$preset" -j "$JOBS" || status=1
done
# The same output bits from every build.
bash scripts/compare-audio.sh linux sanitizers tsan win32 win64 || status=1
# The release made from the builds just tested, checked by installing it.
echo "== release"
if bash scripts/release.sh --no-build; then
  ctest --preset release -j "$JOBS" || status=1
else
  status=1
fi
exit $status
