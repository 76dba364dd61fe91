#!/usr/bin/env bash
# Times ambivell-host process against ffmpeg's extrastereo filter and sox's
# remix doing the same mid/side widening (side x 2.5, the program
# "Mega-estereo", g = 1, m = 1 + 1.5 g) on a 10-minute 48 kHz stereo float
# WAV, side by side in one run, and prints the ratios. Each tool runs
# RUNS times (default 5), in turns; the median counts.
#
# The batch case widens 16 one-minute files with --jobs 1, 2 and one per
# processor, beside ffmpeg run on the same files by xargs -P (one per
# processor) and beside cp copying them.
#   bench/compare-tools.sh [BUILD_DIR] [single|batch|all]   (default build/linux all)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build="${1:-build/linux}"
cases="${2:-all}"
host="$build/bin/ambivell-host"
plugin="$build/bin/Ambivell.so"
runs="${RUNS:-5}"
for tool in "$host" "$plugin"; do
  [ -e "$tool" ] || { echo "missing $tool: build the linux preset first" >&2; exit 1; }
done
command -v ffmpeg >/dev/null && command -v sox >/dev/null || { echo "needs ffmpeg and sox" >&2; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/ambivell-bench-XXXXXX")"
trap 'rm -rf "$work"' EXIT

seconds() {
  local start end
  start=$(date +%s%N)
  "$@"
  end=$(date +%s%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", (b - a) / 1e9 }'
}
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

single_case() {
  in="$work/in.wav"
  echo "making a 10-minute 48 kHz stereo float WAV ..."
  sox -R -V1 -n -r 48000 -c 2 -e float -b 32 "$in" synth 600 pinknoise pinknoise gain -12 remix 1v0.8,2v0.2 1v0.2,2v0.8

  # Every tool writes a new file each time (ambivell-host would flush a file
  # that replaces another to disk first; the others never flush).
  run_ours()   { rm -f "$work/ours.wav"; "$host" process "$plugin" "$in" "$work/ours.wav" --program Mega-estereo >/dev/null; }
  run_ffmpeg() { rm -f "$work/ffmpeg.wav"; ffmpeg -nostdin -v error -y -i "$in" -af extrastereo=m=2.5:c=false -c:a pcm_f32le "$work/ffmpeg.wav"; }
  run_sox()    { rm -f "$work/sox.wav"; sox -V1 "$in" -e float -b 32 "$work/sox.wav" remix 1v1.75,2v-0.75 1v-0.75,2v1.75; }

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
  echo "ffmpeg / ambivell-host: $(ratio "$t_ffmpeg" "$t_ours")x"
  echo "sox / ambivell-host:    $(ratio "$t_sox" "$t_ours")x"
  echo "largest difference from ambivell-host's output: ffmpeg $(diff_to "$work/ffmpeg.wav"), sox $(diff_to "$work/sox.wav")"
  rm -f "$in" "$work"/*.wav
}

batch_case() {
  local files=16 processors
  processors=$(nproc)
  mkdir -p "$work/batch" "$work/ours" "$work/ffmpeg" "$work/cp"
  echo "making $files one-minute 48 kHz stereo float WAVs ..."
  local i
  for ((i = 1; i <= files; i++)); do
    sox -R -V1 -n -r 48000 -c 2 -e float -b 32 "$work/batch/take$i.wav" synth 60 pinknoise pinknoise gain -12 \
      remix 1v0.8,2v0.2 1v0.2,2v0.8
  done
  local inputs=("$work"/batch/*.wav)

  # Each writes new files each time, as in the single case; removing the
  # old ones (as long as a whole batch of ours) is not timed.
  batch_ours() { "$host" process "$plugin" "${inputs[@]}" --out-dir "$work/ours" --jobs "$1" --program Mega-estereo >/dev/null; }
  batch_ffmpeg() {
    printf '%s\0' "${inputs[@]}" | xargs -0 -P "$processors" -n 1 sh -c \
      'exec ffmpeg -nostdin -v error -y -i "$1" -af extrastereo=m=2.5:c=false -c:a pcm_f32le "$0/${1##*/}"' "$work/ffmpeg"
  }
  batch_cp() { cp "${inputs[@]}" "$work/cp/"; }
  fresh() { rm -f "$work/$1"/*.wav; sync -f "$work"; }

  local one=() two=() all=() ffmpeg=() copies=()
  for ((i = 1; i <= runs; i++)); do
    fresh ours && one+=("$(seconds batch_ours 1)")
    fresh ours && two+=("$(seconds batch_ours 2)")
    fresh ours && all+=("$(seconds batch_ours "$processors")")
    fresh ffmpeg && ffmpeg+=("$(seconds batch_ffmpeg)")
    fresh cp && copies+=("$(seconds batch_cp)")
  done
  local t_one t_two t_all t_ffmpeg t_cp
  t_one=$(median "${one[@]}") t_two=$(median "${two[@]}") t_all=$(median "${all[@]}")
  t_ffmpeg=$(median "${ffmpeg[@]}") t_cp=$(median "${copies[@]}")

  printf '\n%-40s %9s  %s\n' "$files x 1 min, 48 kHz stereo float" "median s" "runs"
  printf '%-40s %9.3f  %s\n' "ambivell-host process --jobs 1" "$t_one" "${one[*]}"
  printf '%-40s %9.3f  %s\n' "ambivell-host process --jobs 2" "$t_two" "${two[*]}"
  printf '%-40s %9.3f  %s\n' "ambivell-host process --jobs $processors" "$t_all" "${all[*]}"
  printf '%-40s %9.3f  %s\n' "xargs -P $processors ffmpeg extrastereo" "$t_ffmpeg" "${ffmpeg[*]}"
  printf '%-40s %9.3f  %s\n' "cp" "$t_cp" "${copies[*]}"
  echo
  echo "--jobs 1 / --jobs 2:                  $(ratio "$t_one" "$t_two")x"
  echo "--jobs 1 / --jobs $processors:                 $(ratio "$t_one" "$t_all")x"
  echo "ffmpeg batch / --jobs $processors:             $(ratio "$t_ffmpeg" "$t_all")x   (aim: at least 3)"
  echo "--jobs $processors / cp:                       $(ratio "$t_all" "$t_cp")x   (aim: at most 2)"
  local name worst=0
  for name in "${inputs[@]##*/}"; do
    worst=$(sox -V1 -m -v 1 "$work/ours/$name" -v -1 "$work/ffmpeg/$name" -n stat 2>&1 |
      awk -v w="$worst" '/Maximum amplitude/ { print ($3 > w ? $3 : w) }')
  done
  echo "largest difference from ffmpeg's outputs: $worst"
}

case "$cases" in
  single) single_case ;;
  batch) batch_case ;;
  all) single_case; batch_case ;;
  *) echo "unknown case $cases: single, batch or all" >&2; exit 1 ;;
esac
