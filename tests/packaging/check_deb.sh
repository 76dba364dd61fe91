#!/usr/bin/env bash
# The Debian package as a user gets it: its control fields and files,
# lintian's verdict, then installed into a throwaway root, where lilv, our
# CLAP and VST3 loaders and ambivell-host find the plug-ins, the desktop
# sink's example is what ambivell-host desktop writes, and purged from it again.
#   check_deb.sh RELEASE_DIR VERSION WORK_DIR [vst3]
source "$(dirname "${BASH_SOURCE[0]}")/release_checks.sh"

release="$1" version="$2" work="$3" vst3="${4:-}"
deb="$release/ambivell_${version}_amd64.deb"
[ -f "$deb" ] || die "no $deb: make the release first (bash scripts/release.sh)"

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
expect_eq "Package" ambivell "$(field Package)"
expect_eq "Version" "$version" "$(field Version)"
expect_eq "Architecture" amd64 "$(field Architecture)"
expect_eq "Section" sound "$(field Section)"
# Found by dpkg-shlibdeps: the package of every library a binary links is
# named with a version, and each dependency is met by this system.
depends="$(field Depends)"
unpacked="$work/deb-unpacked"
rm -rf "$unpacked"
dpkg-deb -x "$deb" "$unpacked"
needed="$(find "$unpacked" -type f -exec readelf -d {} \; 2>/dev/null | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort -u)"
[ -n "$needed" ] || fail "no binary of the package links any library"
known="$(ldconfig -p)"
for library in $needed; do
  path="$(awk -v lib="$library" '$1 == lib && /x86-64/ {print $NF; exit}' <<<"$known")"
  owner="$( (dpkg -S "$path" || dpkg -S "$(realpath "$path")") 2>/dev/null | sed -n '1s/:.*//p')" || true
  [ -n "$owner" ] || { fail "no package of this system holds $library"; continue; }
  sed 's/, /\n/g' <<<"$depends" | awk -v want="$owner (>= " 'index($0, want) == 1 {found = 1} END {exit !found}' || fail "Depends names no versioned $owner (for $library): $depends"
done
rm -rf "$unpacked"
IFS=, read -ra dependencies <<<"$depends"
for dependency in "${dependencies[@]}"; do
  read -r name relation wanted <<<"$(tr -d '()' <<<"$dependency")"
  installed="$(dpkg-query -W -f='${Version}' "$name" 2>/dev/null)" || { fail "dependency $name is not installed here"; continue; }
  if [ -n "$relation" ] && ! dpkg --compare-versions "$installed" "$relation" "$wanted"; then
    fail "dependency $name $relation $wanted is not met by $installed"
  fi
done

# Files, owners and modes.
expected=(
  usr/ usr/bin/ usr/bin/ambivell-host
  usr/lib/ usr/lib/vst/ usr/lib/vst/Ambivell.so usr/lib/clap/ usr/lib/clap/Ambivell.clap
  usr/lib/lv2/ usr/lib/lv2/Ambivell.lv2/ usr/lib/lv2/Ambivell.lv2/manifest.ttl
  usr/lib/lv2/Ambivell.lv2/ambivell.ttl usr/lib/lv2/Ambivell.lv2/presets.ttl
  usr/lib/lv2/Ambivell.lv2/ambivell_dsp.so usr/lib/lv2/Ambivell.lv2/ambivell_ui.so
  usr/share/ usr/share/man/ usr/share/man/man1/ usr/share/man/man1/ambivell-host.1.gz
  usr/share/doc/ usr/share/doc/ambivell/ usr/share/doc/ambivell/copyright
  usr/share/doc/ambivell/changelog.gz usr/share/doc/ambivell/README.md usr/share/doc/ambivell/CHANGELOG.md
  usr/share/doc/ambivell/desktop.md usr/share/doc/ambivell/examples/ usr/share/doc/ambivell/examples/ambivell-wide.conf
)
contents="$(dpkg-deb -c "$deb")"
names="$(awk '{print $6}' <<<"$contents" | sed 's|^\./||; /^$/d')"
if [ "$vst3" = vst3 ]; then
  expected+=(usr/lib/vst3/ usr/lib/vst3/Ambivell.vst3/)
  # The bundle's inside is the VST3 checks' business; here it must hold the
  # Linux library where hosts build its path.
  grep -qx 'usr/lib/vst3/Ambivell.vst3/Contents/x86_64-linux/Ambivell.so' <<<"$names" ||
    fail "no usr/lib/vst3/Ambivell.vst3/Contents/x86_64-linux/Ambivell.so"
  names="$(grep -v '^usr/lib/vst3/Ambivell.vst3/.' <<<"$names")"
fi
expect_listing "package contents" "$names" "${expected[@]}"
awk '$2 != "root/root" {print "  " $6 " belongs to " $2}' <<<"$contents" | grep . >&2 &&
  fail "files not owned by root"
awk '$6 ~ /^\.\/usr\/bin\/./ && $1 != "-rwxr-xr-x" || $6 ~ /\.(so|clap|ttl|gz|md|conf)$|copyright$/ && $1 != "-rw-r--r--" {print "  " $1 " " $6}' <<<"$contents" |
  grep . >&2 && fail "files with unexpected modes"

# lintian: no error, no warning (it says so on stdout, one tag a line).
if ! lintian_out="$(lintian --fail-on error,warning "$deb" 2>/dev/null)" || grep -qE '^[EW]: ' <<<"$lintian_out"; then
  fail "lintian reports errors or warnings:"$'\n'"$lintian_out"
fi

# Installed for real, into a root of its own with dpkg's database.
root="$work/deb-root"
rm -rf "$root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
trap 'rm -rf "$root"' EXIT
dpkg_root() { dpkg --root="$root" --log=/dev/null --force-not-root --force-depends --force-script-chrootless "$@"; }
dpkg_root -i "$deb" >/dev/null 2>&1 || die "dpkg could not install $deb into $root"
expect_eq "installed status" "install ok installed" "$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' ambivell)"

host=("$root/usr/bin/ambivell-host")
expect_host_version "installed host" "$version" "${host[@]}"
expect_plugin "installed VST 2.4" "VST 2.4" "$version" "$root/usr/lib/vst/Ambivell.so" "${host[@]}"
expect_plugin "installed CLAP" CLAP "$version" "$root/usr/lib/clap/Ambivell.clap" "${host[@]}"
if [ "$vst3" = vst3 ]; then
  expect_plugin "installed VST3" "VST 3" "$version" "$root/usr/lib/vst3/Ambivell.vst3" "${host[@]}"
fi
expect_lv2_version "installed LV2" "$version" "$root/usr/lib/lv2/Ambivell.lv2/ambivell.ttl"
# Wide enough that the name line is neither wrapped nor justified, and read
# to the end, so that no writer in the pipe is cut off.
MANWIDTH=200 man -l "$root/usr/share/man/man1/ambivell-host.1.gz" 2>/dev/null | tr -s ' ' |
  grep 'ambivell-host - run stereo VST 2.4, CLAP, VST 3 and LV2 effects on audio files' >/dev/null ||
  fail "the man page does not read"

# lilv finds the bundle where the package put it, and its processing runs.
uri=https://corvane.audio/lv2/ambivell
export LV2_PATH="$root/usr/lib/lv2"
lv2ls | grep -qx "$uri" || fail "lilv does not list $uri in $LV2_PATH"
info="$(lv2info "$uri" 2>&1)" || fail "lv2info $uri: $info"
grep -q "Bundle: *file://$root/usr/lib/lv2/Ambivell.lv2/" <<<"$info" || fail "lilv finds the bundle elsewhere: $info"
sox -V1 -n -r 48000 -c 2 -b 32 -e float "$work/deb-in.wav" synth 0.1 sine 440 sine 660 gain -12
if lv2apply -c gain 1 -i "$work/deb-in.wav" -o "$work/deb-out.wav" "$uri" >/dev/null 2>&1; then
  "${host[@]}" process "$root/usr/lib/vst/Ambivell.so" "$work/deb-in.wav" "$work/deb-ref.wav" --param 1 >/dev/null 2>&1 ||
    fail "ambivell-host could not process with the installed VST 2.4 library"
  cmp -s <(sox -V1 "$work/deb-out.wav" -t f32 -) <(sox -V1 "$work/deb-ref.wav" -t f32 -) ||
    fail "the installed LV2 and VST 2.4 plug-ins give different audio"
else
  fail "lv2apply could not run the installed LV2 plug-in"
fi
rm -f "$work"/deb-{in,out,ref}.wav

# The desktop sink's example is the file ambivell-host desktop writes into
# a user's PipeWire configuration, with the gain of the program it names.
example="$root/usr/share/doc/ambivell/examples/ambivell-wide.conf"
program="$(sed -n 's/^# Gain [^:]*: program "\(.*\)"\.$/\1/p' "$example")"
[ -n "$program" ] || fail "the desktop sink's example names no program"
user="$work/deb-home"
rm -rf "$user"
mkdir -p "$user"
if HOME="$user" "${host[@]}" desktop --program "$program" >/dev/null 2>&1; then
  cmp -s "$example" "$user/.config/pipewire/pipewire.conf.d/ambivell-wide.conf" ||
    fail "ambivell-host desktop --program $program writes another file than the example"
else
  fail "the installed ambivell-host desktop --program $program failed with LV2_PATH=$LV2_PATH"
fi
rm -rf "$user"

# Removed again: nothing of it left.
dpkg_root --purge ambivell >/dev/null 2>&1 || fail "dpkg could not purge ambivell"
left="$(cd "$root" && find . -mindepth 1 -path ./var -prune -o -printf '%P\n')"
[ -z "$left" ] || fail "left after purging: $left"

finish
