#!/usr/bin/env bash
# Makes the example: a short chord of plucked strings, each note placed at
# its own spot between the speakers, in a small room. 44.1 kHz stereo float
# WAV, the same bytes on every run (sox -R).
#   make-example.sh OUT.wav
set -euo pipefail

if [ "$#" -ne 1 ]; then
  echo "usage: $0 OUT.wav" >&2
  exit 2
fi
out="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# note, start (s), left and right gains: from the far left to the far right.
notes=(
  "C3 0.00 0.95 0.20"
  "G3 0.18 0.30 0.90"
  "E4 0.36 0.80 0.45"
  "B4 0.54 0.15 0.85"
  "D5 0.72 0.60 0.60"
)
sox_() { sox -R -D -V1 "$@"; }

parts=()
for i in "${!notes[@]}"; do
  read -r note start left right <<<"${notes[$i]}"
  sox_ -n -r 44100 -c 1 -e float -b 32 "$work/mono$i.wav" synth 3.2 pluck "$note" fade 0 3.2 1.5 pad "$start"
  sox_ "$work/mono$i.wav" "$work/part$i.wav" remix "1v$left" "1v$right"
  parts+=("$work/part$i.wav")
done
sox_ -m "${parts[@]}" "$work/dry.wav"
# The room: a short reverb whose left and right differ, then a peak of
# -10 dBFS, which leaves room for the widening.
sox_ "$work/dry.wav" -e float -b 32 "$out" reverb 35 50 60 100 10 0 pad 0 0.6 gain -n -10
