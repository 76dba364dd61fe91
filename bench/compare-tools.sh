#!/usr/bin/env bash
# Times ambivell-host process against ffmpeg's extrastereo filter and sox's
# remix doing the same mid/side widening (side x 2.5, the program
# "Mega-estereo", g = 1, m = 1 + 1.5 g) on a 10-minute 48 kHz stereo float
# WAV, side by side in one run, and prints the ratios. Each tool runs
# RUNS times (default 5), in turns; the median counts.
#   bench/compare-tools.sh [BUILD_DIR]     (default build/linux)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build="${1:-build/linux}"
host="$build/bin/ambivell-host"
plugin="$build/bin/Ambivell.so"
runs="${RUNS:-5}"
for tool in "$host" "$plugin"; do
  [ -e "$tool" ] || { echo "missing $tool: build the linux preset first" >&2; exit 1; }
done
command -v ffmpeg >/dev/null && command -v sox >/dev/null || { echo "needs ffmpeg and sox" >&2; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/ambivell-bench-XXXXXX")"
trap 'rm -rf "$work"' EXIT
in="$work/in.wav"
echo "making a 10-minute 48 kHz stereo float WAV ..."
sox -R -V1 -n -r 48000 -c 2 -e float -b 32 "$in" synth 600 pinknoise pinknoise gain -12 remix 1v0.8,2v0.2 1v0.2,2v0.8

# Every tool writes a new file each time (ambivell-host would flush a file
# that replaces another to disk first; the others never flush).
run_ours()   { rm -f "$work/ours.wav"; "$host" process "$plugin" "$in" "$work/ours.wav" --program Mega-estereo >/dev/null; }
run_ffmpeg() { rm -f "$work/ffmpeg.wav"; ffmpeg -nostdin -v error -y -i "$in" -af extrastereo=m=2.5:c=false -c:a pcm_f32le "$work/ffmpeg.wav"; }
run_sox()    { rm -f "$work/sox.wav"; sox -V1 "$in" -e float -b 32 "$work/sox.wav" remix 1v1.75,2v-0.75 1v-0.75,2v1.75; }

seconds() {
  local start end
  start=$(date +%s%N)
  "$@"
  end=$(date +%s%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", (b - a) / 1e9 }'
}
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

ours=() ffmpeg=() soxes=()
for ((i = 1; i <= runs; i++)); do
  ours+=("$(seconds run_ours)")
  ffmpeg+=("$(seconds run_ffmpeg)")
  soxes+=("$(seconds run_sox)")
done
t_ours=$(median "${ours[@]}") t_ffmpeg=$(median "${ffmpeg[@]}") t_sox=$(median "${soxes[@]}")

# The three give the same widening: the largest difference from ours.
diff_to() { sox -V1 -m -v 1 "$work/ours.wav" -v -1 "$1" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}'; }

printf '\n%-32s %9s  %s\n' "10 min, 48 kHz stereo float" "median s" "runs"
printf '%-32s %9.3f  %s\n' "ambivell-host process" "$t_ours" "${ours[*]}"
printf '%-32s %9.3f  %s\n' "ffmpeg -af extrastereo=m=2.5" "$t_ffmpeg" "${ffmpeg[*]}"
printf '%-32s %9.3f  %s\n' "sox remix (mid/side sum)" "$t_sox" "${soxes[*]}"
echo
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "ffmpeg / ambivell-host: $(ratio "$t_ffmpeg" "$t_ours")x"
echo "sox / ambivell-host:    $(ratio "$t_sox" "$t_ours")x"
echo "largest difference from ambivell-host's output: ffmpeg $(diff_to "$work/ffmpeg.wav"), sox $(diff_to "$work/sox.wav")"
