#!/usr/bin/env bash
# Makes Ambivell-<version>-setup.exe with NSIS from the win32 and win64
# builds installed into STAGE32 and STAGE64.
#   installer.sh VERSION STAGE32 STAGE64 OUT_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
cd "$REPO"

version="$1" stage32="$2" stage64="$3" out="$(realpath "$4")"
work="$(mktemp -d "$out/installer.XXXXXX")"
trap 'rm -rf "$work"' EXIT

defines=()
for bits in 32 64; do
  stage="stage$bits"
  stage="${!stage}"
  mkdir -p "$work/win$bits"
  cp "$stage/vst/Ambivell.dll" "$stage/clap/Ambivell.clap" "$stage/bin/ambivell-host.exe" "$work/win$bits/"
  vst3="$(find "$stage" -name Ambivell.vst3 -prune | head -n 1)"
  if [ -n "$vst3" ]; then
    cp -a "$vst3" "$work/win$bits/"
    defines=(-DHAVE_VST3)
  fi
done
# Windows' own line ends for what a user opens in Notepad.
sed 's/$/\r/' LICENSE >"$work/LICENSE.txt"
sed 's/$/\r/' CHANGELOG.md >"$work/CHANGELOG.txt"
sizes=(-DSIZE32_KB="$(du -sk "$work/win32" | cut -f1)" -DSIZE64_KB="$(du -sk "$work/win64" | cut -f1)")
find "$work" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

log="$work/makensis.log"
if ! makensis -V2 -WX -DVERSION="$version" -DPAYLOAD="$(realpath "$work")" "${defines[@]}" "${sizes[@]}" \
     -DOUTFILE="$out/Ambivell-$version-setup.exe" packaging/windows/installer.nsi >"$log" 2>&1; then
  cat "$log"
  exit 1
fi
