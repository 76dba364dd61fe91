#!/usr/bin/env bash
# Fails when a C or C++ source of the tree differs from what clang-format
# makes of it with the tree's .clang-format, and names the files.
#   bash scripts/check-format.sh         check (the test command runs this)
#   bash scripts/check-format.sh --fix   rewrite those files in place
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$REPO"

# Committed files and new ones not yet added, but nothing ignored (build/).
mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- '*.c' '*.cpp' '*.h' |
  while read -r f; do [ -f "$f" ] && echo "$f"; done)

if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${sources[@]}"
  exit
fi
if ! clang-format --dry-run -Werror "${sources[@]}"; then
  echo "clang-format finds differences (bash scripts/check-format.sh --fix rewrites them)" >&2
  exit 1
fi
