#!/usr/bin/env bash
# Checks that every given build wrote the same output samples in the
# identical-audio test as the first one, and shows the first that differs.
#   compare-audio.sh PRESET PRESET...
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$REPO"

dump() { echo "build/$1/tests/effect/identical_audio.txt"; }

reference="$1"
shift
if [ ! -s "$(dump "$reference")" ]; then
  echo "no audio written by the $reference build ($(dump "$reference"))" >&2
  exit 1
fi
status=0
for preset in "$@"; do
  if [ ! -s "$(dump "$preset")" ]; then
    echo "no audio written by the $preset build ($(dump "$preset"))" >&2
    status=1
  elif ! cmp -s "$(dump "$reference")" "$(dump "$preset")"; then
    echo "the $preset build's audio differs from the $reference build's; first difference:" >&2
    # Lines read: run, passage, frame in passage, channel, sample bits.
    diff "$(dump "$reference")" "$(dump "$preset")" | head -n 4 >&2 || true
    status=1
  fi
done
if [ "$status" -eq 0 ]; then
  echo "identical audio: $reference $*"
fi
exit $status
