#!/usr/bin/env bash
# The archives for installing by hand, unpacked as a user unpacks them: the
# listed layout, INSTALL.txt and the licence, and each binary loading from
# its unpacked place (Linux natively, Windows in a fresh wine prefix). Then
# SHA256SUMS, which must name exactly the release's files and match them.
#   check_archives.sh RELEASE_DIR VERSION WORK_DIR [vst3]
source "$(dirname "${BASH_SOURCE[0]}")/release_checks.sh"

release="$1" version="$2" work="$3" vst3="${4:-}"
unpacked="$work/archives"
rm -rf "$unpacked"
mkdir -p "$unpacked"

# Linux: the folders of ~/.vst, ~/.lv2, ~/.clap (and ~/.vst3).
name="Ambivell-$version-linux-x86_64"
archive="$release/$name.tar.gz"
[ -f "$archive" ] || die "no $archive: make the release first (bash scripts/release.sh)"
tar -xzf "$archive" -C "$unpacked"
expect_eq "$name.tar.gz: its one top folder" "$name/" "$(tar -tzf "$archive" | cut -d/ -f1 | sort -u | sed 's|$|/|')"
dir="$unpacked/$name"
names="$(listing "$dir")"
expected=(INSTALL.txt LICENSE CHANGELOG.md bin/ bin/ambivell-host man/ man/man1/ man/man1/ambivell-host.1
  pipewire/ pipewire/ambivell-wide.conf vst/ vst/Ambivell.so clap/ clap/Ambivell.clap
  lv2/ lv2/Ambivell.lv2/ lv2/Ambivell.lv2/manifest.ttl lv2/Ambivell.lv2/ambivell.ttl
  lv2/Ambivell.lv2/presets.ttl lv2/Ambivell.lv2/ambivell_dsp.so lv2/Ambivell.lv2/ambivell_ui.so)
if [ "$vst3" = vst3 ]; then
  expected+=(vst3/ vst3/Ambivell.vst3/)
  names="$(grep -v '^vst3/Ambivell.vst3/.' <<<"$names")"
fi
expect_listing "$name.tar.gz" "$names" "${expected[@]}"
[ -x "$dir/bin/ambivell-host" ] || fail "$name: bin/ambivell-host is not executable"
cmp -s "$dir/LICENSE" "$REPO/LICENSE" || fail "$name: LICENSE is not the project's"
if grep -q '@[A-Z0-9_]*@' "$dir/INSTALL.txt"; then fail "$name: INSTALL.txt has a blank left unfilled"; fi
# INSTALL.txt's table: each folder here, for you alone, for everyone.
formats=(vst lv2 clap)
if [ "$vst3" = vst3 ]; then formats+=(vst3); else
  if grep -q vst3 "$dir/INSTALL.txt"; then fail "$name: INSTALL.txt speaks of a VST3 bundle it lacks"; fi
fi
for format in "${formats[@]}"; do
  grep -Eq "^  $format/ .* ~/\.$format +/usr/lib/$format\$" "$dir/INSTALL.txt" ||
    fail "$name: INSTALL.txt does not say where $format/ goes"
done

host=("$dir/bin/ambivell-host")
expect_host_version "$name" "$version" "${host[@]}"
expect_plugin "$name: vst/Ambivell.so" "VST 2.4" "$version" "$dir/vst/Ambivell.so" "${host[@]}"
expect_plugin "$name: clap/Ambivell.clap" CLAP "$version" "$dir/clap/Ambivell.clap" "${host[@]}"
if [ "$vst3" = vst3 ]; then expect_plugin "$name: vst3/Ambivell.vst3" "VST 3" "$version" "$dir/vst3/Ambivell.vst3" "${host[@]}"; fi
expect_lv2_version "$name" "$version" "$dir/lv2/Ambivell.lv2/ambivell.ttl"
LV2_PATH="$dir/lv2" lv2info https://corvane.audio/lv2/ambivell 2>/dev/null | grep -q "Binary: *file://$dir/lv2/Ambivell.lv2/ambivell_dsp.so" ||
  fail "$name: lilv does not find the unpacked LV2 bundle"
# The desktop sink as INSTALL.txt has it made: the bundle in ~/.lv2, then
# the unpacked host's desktop command.
user="$work/archive-home"
rm -rf "$user"
mkdir -p "$user/.lv2"
cp -r "$dir/lv2/Ambivell.lv2" "$user/.lv2/"
command="$(sed -n 's|^  \(bin/ambivell-host desktop --program .*\)$|\1|p' "$dir/INSTALL.txt")"
[ -n "$command" ] || fail "$name: INSTALL.txt does not say how to make the desktop sink"
read -ra words <<<"$command"
(cd "$dir" && env -u LV2_PATH HOME="$user" "${words[@]}" >/dev/null 2>&1) ||
  fail "$name: $command failed"
cmp -s "$dir/pipewire/ambivell-wide.conf" "$user/.config/pipewire/pipewire.conf.d/ambivell-wide.conf" ||
  fail "$name: $command writes another file than pipewire/ambivell-wide.conf"
rm -rf "$user"

# Windows: the folders of Program Files, Common Files\CLAP and \VST3; both
# bitnesses run in one 64-bit prefix, each host with its own plug-ins.
wine_prefix "$work/wine-archives" win64
for bits in 32 64; do
  name="Ambivell-$version-win$bits"
  archive="$release/$name.zip"
  [ -f "$archive" ] || { fail "no $archive"; continue; }
  # unzip's listing: the one top folder.
  expect_eq "$name.zip: its one top folder" "$name/" "$(zipinfo -1 "$archive" | cut -d/ -f1 | sort -u | sed 's|$|/|')"
  unzip -q "$archive" -d "$unpacked"
  dir="$unpacked/$name"
  names="$(listing "$dir")"
  contents=x86_64-win
  if [ "$bits" = 32 ]; then contents=x86-win; fi
  expected=(INSTALL.txt LICENSE.txt CHANGELOG.txt ambivell-host.exe VstPlugins/ VstPlugins/Ambivell.dll CLAP/ CLAP/Ambivell.clap)
  if [ "$vst3" = vst3 ]; then
    expected+=(VST3/ VST3/Ambivell.vst3/)
    names="$(grep -v '^VST3/Ambivell.vst3/.' <<<"$names")"
  fi
  expect_listing "$name.zip" "$names" "${expected[@]}"
  for text in INSTALL.txt LICENSE.txt CHANGELOG.txt; do
    [ "$(grep -c $'\r$' "$dir/$text")" = "$(wc -l <"$dir/$text")" ] || fail "$name: $text has not Windows' line ends"
  done
  cmp -s <(tr -d '\r' <"$dir/LICENSE.txt") "$REPO/LICENSE" || fail "$name: LICENSE.txt is not the project's"
  if grep -q '@[A-Z0-9_]*@' "$dir/INSTALL.txt"; then fail "$name: INSTALL.txt has a blank left unfilled"; fi
  grep -q "These are the $bits-bit plug-ins" "$dir/INSTALL.txt" || fail "$name: INSTALL.txt does not say the bitness"
  grep -q 'CLAP\\ .*\\CLAP' "$dir/INSTALL.txt" || fail "$name: INSTALL.txt does not say where CLAP\\ goes"

  run=(wine "$(winepath -w "$dir/ambivell-host.exe")")
  expect_host_version "$name" "$version" "${run[@]}"
  expect_plugin "$name: VstPlugins\\Ambivell.dll" "VST 2.4" "$version" "$(winepath -w "$dir/VstPlugins/Ambivell.dll")" "${run[@]}"
  expect_plugin "$name: CLAP\\Ambivell.clap" CLAP "$version" "$(winepath -w "$dir/CLAP/Ambivell.clap")" "${run[@]}"
  if [ "$vst3" = vst3 ]; then
    [ -f "$dir/VST3/Ambivell.vst3/Contents/$contents/Ambivell.vst3" ] || fail "$name: no VST3/Ambivell.vst3/Contents/$contents/Ambivell.vst3"
    expect_plugin "$name: VST3\\Ambivell.vst3" "VST 3" "$version" "$(winepath -w "$dir/VST3/Ambivell.vst3")" "${run[@]}"
  fi
done
rm -rf "$unpacked"

# SHA256SUMS: every artefact, nothing else, each sum right.
sums="$release/SHA256SUMS"
if [ -f "$sums" ]; then
  expect_listing "SHA256SUMS" "$(sed 's/^[0-9a-f]\{64\}  //' "$sums" | LC_ALL=C sort)" \
    "ambivell_${version}_amd64.deb" "Ambivell-$version-setup.exe" "Ambivell-$version-linux-x86_64.tar.gz" \
    "Ambivell-$version-win32.zip" "Ambivell-$version-win64.zip"
  (cd "$release" && sha256sum --quiet --strict -c SHA256SUMS) >&2 || fail "SHA256SUMS does not match the files"
else
  fail "no $sums"
fi

finish
