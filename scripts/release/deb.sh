#!/usr/bin/env bash
# Makes ambivell_<version>_amd64.deb from the Linux build installed into
# STAGE with the prefix /usr: the plug-ins where hosts look, ambivell-host
# with its man page, the desktop sink's PipeWire drop-in among the examples,
# the documents Debian asks for and the desktop sink's guide, and
# dependencies found by dpkg-shlibdeps from the binaries themselves.
#   deb.sh VERSION STAGE OUT_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
cd "$REPO"

version="$1" stage="$2" out="$(realpath "$3")"
package=ambivell
maintainer="Corvane <support@corvane.audio>"
work="$(mktemp -d "$out/deb.XXXXXX")"
trap 'rm -rf "$work"' EXIT
# dpkg-shlibdeps wants a source tree: debian/control for the package's
# name, the package's files under debian/<package>.
mkdir -p "$work/source/debian"
printf 'Source: %s\n\nPackage: %s\nArchitecture: amd64\n' "$package" "$package" >"$work/source/debian/control"
root="$work/source/debian/$package"
cp -a "$stage" "$root"

docs="$root/usr/share/doc/$package"
mkdir -p "$docs"
install -m 0644 README.md CHANGELOG.md docs/desktop.md "$docs/"
install -m 0644 packaging/debian/copyright "$docs/copyright"
# A native package's change log, in Debian's form; the story is in
# CHANGELOG.md beside it.
{
  echo "$package ($version) stable; urgency=medium"
  echo
  echo "  * Ambivell $version; what it brings is in CHANGELOG.md."
  echo
  echo " -- $maintainer  $(date -u -R -d "@$SOURCE_DATE_EPOCH")"
} | gzip -9n >"$docs/changelog.gz"
gzip -9n "$root/usr/share/man/man1/ambivell-host.1"

# Plain files 0644, folders and programs 0755; the plug-ins are libraries,
# loaded, never run.
find "$root" -type d -exec chmod 0755 {} +
find "$root" -type f -exec chmod 0644 {} +
chmod 0755 "$root/usr/bin/"*

mkdir -p "$root/DEBIAN"
mapfile -t binaries < <(cd "$work/source" &&
  find "debian/$package" -type f -exec sh -c '[ "$(head -c 4 "$1" | od -An -tx1 | tr -d " ")" = 7f454c46 ]' _ {} \; -print | LC_ALL=C sort)
depends="$(cd "$work/source" && dpkg-shlibdeps -O "${binaries[@]/#/-e}" | sed -n 's/^shlibs:Depends=//p')"
if [ -z "$depends" ]; then
  echo "dpkg-shlibdeps found no dependencies" >&2
  exit 1
fi

# The formats the build installed, as hosts look for them.
formats=() places=()
for entry in "VST 2.4:vst/Ambivell.so" "VST3:vst3/Ambivell.vst3" "LV2:lv2/Ambivell.lv2" "CLAP:clap/Ambivell.clap"; do
  if [ -e "$root/usr/lib/${entry#*:}" ]; then
    formats+=("${entry%%:*}")
    places+=("$(printf '   %-8s /usr/lib/%s' "${entry%%:*}" "${entry#*:}")")
  fi
done
format_names="$(printf '%s, ' "${formats[@]}")"
format_names="${format_names%, }"
format_names="${format_names%, *} and ${format_names##*, }"

cat >"$root/DEBIAN/control" <<CONTROL
Package: $package
Version: $version
Architecture: amd64
Maintainer: $maintainer
Installed-Size: $(du -sk --apparent-size "$root/usr" | cut -f1)
Depends: $depends
Suggests: xvfb, pipewire, wireplumber
Section: sound
Priority: optional
Description: stereo-width audio plug-in for $format_names hosts
 Ambivell keeps the mid (sum) of a stereo signal and raises the side
 (difference) by one automatable parameter, so that a stereo recording
 sounds wider while mono content passes unchanged. It comes with four
 programs and an editor with a fader.
 .
 The plug-in is installed where Linux hosts look for each format:
$(printf '%s\n' "${places[@]}")
 .
 The command-line host ambivell-host runs stereo VST 2.4, CLAP, VST 3 and
 LV2 effects on audio files and draws their stereo field. Its desktop
 command sets up the PipeWire sink "Ambivell wide", which widens everything
 the desktop plays (/usr/share/doc/ambivell/desktop.md).
CONTROL
(cd "$root" && find usr -type f | LC_ALL=C sort | xargs md5sum) >"$root/DEBIAN/md5sums"
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
find "$root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

dpkg-deb --root-owner-group -Zxz --build "$root" "$out/${package}_${version}_amd64.deb" >/dev/null
