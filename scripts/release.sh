#!/usr/bin/env bash
# Makes a release into build/release/: the Debian package, the Windows
# installer, the archives for installing by hand and their SHA256SUMS, all
# from the linux, win32 and win64 builds (the ones the tests run), at the
# version of the project's CMakeLists.txt.
#   release.sh              installs what is needed, builds what the packages
#                           carry (no tests), packs
#   release.sh --no-build   packs the builds already there (the test command's)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$REPO"

build=1
case "${1:-}" in
  --no-build) build=0 ;;
  "") ;;
  *) echo "usage: $0 [--no-build]" >&2; exit 2 ;;
esac

presets=(linux win32 win64)
if [ "$build" -eq 1 ]; then
  bash scripts/install-deps.sh
  for preset in "${presets[@]}"; do
    # What the install rules install; the test command builds the rest.
    targets=(ambivell_plugin ambivell_clap ambivell_vst3 ambivell-host)
    if [ "$preset" = linux ]; then targets+=(ambivell_lv2_bundle ambivell_desktop_sink); fi
    stage "build $preset (what the release carries)" build_targets "$preset" "" "${targets[@]}"
  done
fi

version="$(release_version build/linux)"
for preset in "${presets[@]}"; do
  if [ "$(release_version "build/$preset")" != "$version" ]; then
    echo "build/$preset is at another version than build/linux ($version): build it again" >&2
    exit 1
  fi
done

out=build/release
rm -rf "$out"
mkdir -p "$out"
work="$out/work"

# Every file of the release gets the time of the last commit, so that the
# same sources give the same bytes.
export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}"

# Each build's install rules gather what it ships; the packagers take it
# from there.
stage_install build/linux "$work/stage-linux" /usr
stage_install build/win32 "$work/stage-win32" /
stage_install build/win64 "$work/stage-win64" /

echo "== Debian package"
bash scripts/release/deb.sh "$version" "$work/stage-linux" "$out"
echo "== Windows installer"
bash scripts/release/installer.sh "$version" "$work/stage-win32" "$work/stage-win64" "$out"
echo "== archives"
bash scripts/release/archives.sh "$version" "$work/stage-linux/usr" "$work/stage-win32" "$work/stage-win64" "$out"

rm -rf "$work"
(cd "$out" && sha256sum -- * >SHA256SUMS)
echo "== $out"
(cd "$out" && ls -l --block-size=K -- *)
