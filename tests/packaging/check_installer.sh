#!/usr/bin/env bash
# The Windows installer as a user runs it, silently, in a fresh wine prefix
# of one bitness: where the files land, that the installed command-line host
# loads the installed plug-ins, the entry in the list of installed programs,
# a second install over the first, and an uninstall that leaves the prefix
# as it was.
#   check_installer.sh RELEASE_DIR VERSION WORK_DIR win32|win64 [vst3]
source "$(dirname "${BASH_SOURCE[0]}")/release_checks.sh"

release="$1" version="$2" work="$3" arch="$4" vst3="${5:-}"
setup="$release/Ambivell-$version-setup.exe"
[ -f "$setup" ] || die "no $setup: make the release first (bash scripts/release.sh)"

wine_prefix "$work/wine-installer-$arch" "$arch"
drive="$WINEPREFIX/drive_c"
setup_path="$(winepath -w "$setup")"
reg=(wine reg)
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Ambivell'
settings_key='HKLM\Software\Corvane'
view=()
if [ "$arch" = win64 ]; then view=(/reg:64); fi

# Everything in the prefix's C: drive but the temporary files.
snapshot() { (cd "$drive" && find . -mindepth 1 -ipath '*/temp' -prune -o -printf '%P\n' | LC_ALL=C sort); }
files() { (cd "$drive" && find . -ipath '*/temp' -prune -o -type f -printf '%P\n' | LC_ALL=C sort); }
before="$(snapshot)"
files_before="$(files)"

# The files one bitness installs: VST 2.4 into VST_DIR, CLAP and VST3 into
# COMMON, the host into APP (a Windows path of C:, here as a path below it).
bitness_files() {
  local vst_dir="$1" common="$2" app="$3" contents="$4"
  echo "$vst_dir/Ambivell.dll"
  echo "$common/CLAP/Ambivell.clap"
  echo "$app/ambivell-host.exe"
  if [ "$vst3" = vst3 ]; then echo "$common/VST3/Ambivell.vst3/Contents/$contents/Ambivell.vst3"; fi
}
app_files() { printf '%s\n' "$1/Uninstall.exe" "$1/LICENSE.txt" "$1/CHANGELOG.txt"; }

# Installs with the given options and checks what landed against EXPECTED
# (C: paths of files, one a line) and that each installed host loads each
# installed plug-in of its bitness: "HOST|VST_DLL|CLAP|VST3", paths below C:.
install_and_check() {
  local what="$1" options="$2" expected="$3"
  shift 3
  wine_cmd "\"$setup_path\" $options" || fail "$what: the installer failed ($options)"
  local now added
  now="$(files)"
  added="$(LC_ALL=C comm -13 <(echo "$files_before") <(echo "$now"))"
  local removed
  removed="$(LC_ALL=C comm -23 <(echo "$files_before") <(echo "$now"))"
  [ -z "$removed" ] || fail "$what: files of the prefix are gone: $removed"
  mapfile -t want <<<"$expected"
  expect_listing "$what: installed files" "$added" "${want[@]}"

  local set host dll clap vst3_bundle
  for set in "$@"; do
    IFS='|' read -r host dll clap vst3_bundle <<<"$set"
    local run=(wine "C:\\$host")
    expect_host_version "$what: $host" "$version" "${run[@]}"
    expect_plugin "$what: $dll" "VST 2.4" "$version" "C:\\$dll" "${run[@]}"
    expect_plugin "$what: $clap" CLAP "$version" "C:\\$clap" "${run[@]}"
    if [ "$vst3" = vst3 ]; then expect_plugin "$what: $vst3_bundle" "VST 3" "$version" "C:\\$vst3_bundle" "${run[@]}"; fi
  done

  local value out
  for value in "DisplayName=Ambivell" "DisplayVersion=$version" "Publisher=Corvane"; do
    out="$("${reg[@]}" query "$uninstall_key" /v "${value%%=*}" "${view[@]}" 2>/dev/null | tr -d '\r' |
      sed -n "s/^ *${value%%=*} *REG_SZ *//p")"
    expect_eq "$what: installed programs' entry ${value%%=*}" "${value#*=}" "$out"
  done
}

if [ "$arch" = win64 ]; then
  pf="Program Files" pf32="Program Files (x86)"
  first="$(bitness_files "$pf/VstPlugins" "$pf/Common Files" "$pf/Ambivell" x86_64-win
    bitness_files "$pf32/VstPlugins" "$pf32/Common Files" "$pf32/Ambivell" x86-win
    app_files "$pf/Ambivell")"
  install_and_check "first install" "/S" "$first" \
    "Program Files\\Ambivell\\ambivell-host.exe|Program Files\\VstPlugins\\Ambivell.dll|Program Files\\Common Files\\CLAP\\Ambivell.clap|Program Files\\Common Files\\VST3\\Ambivell.vst3" \
    "Program Files (x86)\\Ambivell\\ambivell-host.exe|Program Files (x86)\\VstPlugins\\Ambivell.dll|Program Files (x86)\\Common Files\\CLAP\\Ambivell.clap|Program Files (x86)\\Common Files\\VST3\\Ambivell.vst3"
  # Over the first: another VST 2.4 folder and no 32-bit plug-ins; what the
  # first put elsewhere goes.
  second="$(bitness_files "VST Plug-ins" "$pf/Common Files" "$pf/Ambivell" x86_64-win
    app_files "$pf/Ambivell")"
  install_and_check "second install" "/S /NO32BIT /D=C:\\VST Plug-ins" "$second" \
    "Program Files\\Ambivell\\ambivell-host.exe|VST Plug-ins\\Ambivell.dll|Program Files\\Common Files\\CLAP\\Ambivell.clap|Program Files\\Common Files\\VST3\\Ambivell.vst3"
  uninstaller="C:\\Program Files\\Ambivell\\Uninstall.exe"
else
  pf="Program Files"
  first="$(bitness_files "VST Plug-ins" "$pf/Common Files" "$pf/Ambivell" x86-win
    app_files "$pf/Ambivell")"
  install_and_check "first install" "/S /D=C:\\VST Plug-ins" "$first" \
    "Program Files\\Ambivell\\ambivell-host.exe|VST Plug-ins\\Ambivell.dll|Program Files\\Common Files\\CLAP\\Ambivell.clap|Program Files\\Common Files\\VST3\\Ambivell.vst3"
  # Over the first, without /D=: the folder chosen then is kept.
  install_and_check "second install" "/S" "$first" \
    "Program Files\\Ambivell\\ambivell-host.exe|VST Plug-ins\\Ambivell.dll|Program Files\\Common Files\\CLAP\\Ambivell.clap|Program Files\\Common Files\\VST3\\Ambivell.vst3"
  uninstaller="C:\\Program Files\\Ambivell\\Uninstall.exe"
fi

# The entry's uninstaller, silently: every file and folder and both
# registry keys go.
registered="$("${reg[@]}" query "$uninstall_key" /v QuietUninstallString "${view[@]}" 2>/dev/null | tr -d '\r' |
  sed -n 's/^ *QuietUninstallString *REG_SZ *//p')"
expect_eq "the entry's quiet uninstall command" "\"$uninstaller\" /S" "$registered"
wine_cmd "\"$uninstaller\" /S" || fail "the uninstaller failed"
after="$(snapshot)"
if [ "$after" != "$before" ]; then
  fail "the uninstall leaves the prefix changed:"
  diff <(echo "$before") <(echo "$after") | sed -n 's/^</  gone:    /p; s/^>/  left:    /p' >&2 || true
fi
for key in "$uninstall_key" "$settings_key"; do
  if "${reg[@]}" query "$key" "${view[@]}" >/dev/null 2>&1; then fail "the registry key $key is left"; fi
done

finish
