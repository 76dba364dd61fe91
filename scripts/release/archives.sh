#!/usr/bin/env bash
# Makes the archives for installing by hand: Ambivell-<version>-linux-x86_64.tar.gz
# from the Linux build installed into LINUX_STAGE (prefix /usr, this being
# its usr folder), -win32.zip and -win64.zip from the Windows builds. Each
# holds every format in a folder of its own, laid out as hosts expect, the
# command-line host, INSTALL.txt, the licence and the change log; the Linux
# one also the desktop sink's PipeWire drop-in.
#   archives.sh VERSION LINUX_STAGE STAGE32 STAGE64 OUT_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
cd "$REPO"

version="$1" linux="$2" stage32="$3" stage64="$4" out="$(realpath "$5")"
work="$(mktemp -d "$out/archives.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# Fills in an INSTALL text: @NAME@ from the given NAME=VALUE pairs; lines
# marked @VST3@ are kept only when the archive holds the VST3 bundle.
install_text() {
  local template="$1" has_vst3="$2" script=()
  shift 2
  if [ "$has_vst3" = yes ]; then script+=(-e 's/^@VST3@//'); else script+=(-e '/^@VST3@/d'); fi
  local pair
  for pair in "VERSION=$version" "$@"; do
    script+=(-e "s|@${pair%%=*}@|${pair#*=}|g")
  done
  sed "${script[@]}" "$template"
}

# Linux: vst/, vst3/, lv2/, clap/ as ~/.vst and the rest hold them.
name="Ambivell-$version-linux-x86_64"
dir="$work/$name"
mkdir -p "$dir"
for format in vst vst3 lv2 clap; do
  if [ -d "$linux/lib/$format" ]; then cp -a "$linux/lib/$format" "$dir/"; fi
done
mkdir -p "$dir/man/man1"
cp -a "$linux/bin" "$dir/"
cp -a "$linux/share/man/man1/ambivell-host.1" "$dir/man/man1/"
mkdir -p "$dir/pipewire"
cp -a "$linux/share/doc/ambivell/examples/ambivell-wide.conf" "$dir/pipewire/"
cp LICENSE CHANGELOG.md "$dir/"
install_text packaging/archive/install_posix.txt "$([ -d "$dir/vst3" ] && echo yes || echo no)" >"$dir/INSTALL.txt"
find "$dir" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
tar --sort=name --owner=0 --group=0 --numeric-owner --mode='u+rwX,go+rX,go-w' \
  -C "$work" -cf - "$name" | gzip -9n >"$out/$name.tar.gz"

# Windows: VstPlugins\, CLAP\, VST3\ as the system's folders hold them.
for bits in 32 64; do
  stage="stage$bits"
  stage="${!stage}"
  name="Ambivell-$version-win$bits"
  dir="$work/$name"
  mkdir -p "$dir/VstPlugins" "$dir/CLAP"
  cp "$stage/vst/Ambivell.dll" "$dir/VstPlugins/"
  cp "$stage/clap/Ambivell.clap" "$dir/CLAP/"
  cp "$stage/bin/ambivell-host.exe" "$dir/"
  vst3="$(find "$stage" -name Ambivell.vst3 -prune | head -n 1)"
  if [ -n "$vst3" ]; then
    mkdir -p "$dir/VST3"
    cp -a "$vst3" "$dir/VST3/"
  fi
  # Where those folders are on a Windows of each bitness.
  if [ "$bits" = 64 ]; then
    places=('COMMON_DIR=%COMMONPROGRAMFILES%'
            'COMMON_NOTE=The usual VST folder is C:\\Program Files\\VstPlugins; %COMMONPROGRAMFILES%\nis C:\\Program Files\\Common Files.')
  else
    places=('COMMON_DIR=%COMMONPROGRAMFILES(x86)%'
            'COMMON_NOTE=On 64-bit Windows the usual VST folder for 32-bit hosts is\nC:\\Program Files (x86)\\VstPlugins, and %COMMONPROGRAMFILES(x86)% is\nC:\\Program Files (x86)\\Common Files. On 32-bit Windows they are\nC:\\Program Files\\VstPlugins and %COMMONPROGRAMFILES%, C:\\Program Files\\Common Files.')
  fi
  install_text packaging/archive/install_win32.txt "$([ -n "$vst3" ] && echo yes || echo no)" "BITS=$bits" "${places[@]}" |
    sed 's/$/\r/' >"$dir/INSTALL.txt"
  sed 's/$/\r/' LICENSE >"$dir/LICENSE.txt"
  sed 's/$/\r/' CHANGELOG.md >"$dir/CHANGELOG.txt"
  find "$dir" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
  (cd "$work" && find "$name" -print | LC_ALL=C sort | zip -q -X -9 "$out/$name.zip" -@)
done
