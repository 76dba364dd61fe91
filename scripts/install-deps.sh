#!/usr/bin/env bash
# Installs what Ambivell needs on Debian 12. Idempotent: packages already
# present are skipped, and with nothing missing nothing is run.
#   install-deps.sh main   what the main job (scripts/run-example.sh) needs:
#                          the Linux plug-in and host built, Xvfb for the
#                          editor's snapshot, sox for the example
#   install-deps.sh        that and everything the tests need: every preset's
#                          compilers, wine (which needs the i386 architecture,
#                          added for good), the sanitizers' runtimes,
#                          valgrind, Google Test and Benchmark, the
#                          third-party hosts, PipeWire
# It runs apt-get as root, or through sudo when there is one; without either
# it says what to run as root and changes nothing. On a terminal apt shows
# its progress; otherwise it is quiet and says in one line what it did.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

what="${1:-all}"
case "$what" in
  main | all) ;;
  *)
    echo "usage: $0 [main]" >&2
    exit 2
    ;;
esac

main_packages=(
  cmake ninja-build g++ pkg-config
  libx11-dev libxcomposite-dev libxext-dev xvfb xauth
  libfreetype-dev libfontconfig-dev fonts-liberation fonts-liberation2 fonts-dejavu-core
  libsndfile1-dev libpng-dev zlib1g-dev
  lv2-dev liblilv-dev
  sox
)
test_packages=(
  clang libclang-rt-14-dev clang-format
  libgtest-dev googletest libbenchmark-dev
  libxtst-dev x11-utils
  libz-mingw-w64-dev
  lilv-utils sordi
  gstreamer1.0-tools gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  ardour
  # The desktop sink's test: a daemon, its session manager, pw-cat and the
  # rest, the null sink.
  pipewire pipewire-bin wireplumber libspa-0.2-modules
  ffmpeg valgrind
  mingw-w64 g++-mingw-w64-i686 g++-mingw-w64-x86-64
  wine wine64 wine32:i386
  # The release and its checks: the Debian package, the Windows installer,
  # the archives.
  dpkg-dev lintian nsis zip unzip man-db
)

packages=("${main_packages[@]}")
add_i386=0
if [ "$what" = all ]; then
  packages+=("${test_packages[@]}")
  # The 32-bit wine of the win32 preset.
  if ! dpkg --print-foreign-architectures | grep -qx i386; then add_i386=1; fi
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ "${#missing[@]}" -eq 0 ] && [ "$add_i386" -eq 0 ]; then exit 0; fi

# Root runs apt-get itself, anyone else through sudo; without sudo, nothing
# is changed and the user is told what to run.
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  command="bash $(printf '%q' "$REPO/scripts/install-deps.sh")${1:+ $1}"
  {
    echo "install-deps.sh: installing what is missing needs root, and this system has no sudo."
    echo "Nothing was changed. Run the same command as root (su asks for root's password):"
    echo "  su -c '$command'"
    echo "then run this again."
  } >&2
  exit 1
fi
# sudo drops the environment, so apt's settings go on its command line.
apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get)

start=$SECONDS
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
installed() { dpkg-query -W -f='${db:Status-Abbrev}\n' | grep -c '^ii'; }
before=$(installed)
quietly=(-qq)
if on_terminal; then
  echo "installing ${#missing[@]} packages and what they need: ${missing[*]}"
  quietly=(-o Dpkg::Progress-Fancy=1)
fi
# Runs an apt step: on a terminal with apt's own lines, else into the log,
# which is shown if the step fails.
apt_step() {
  if on_terminal; then
    "$@"
  elif ! "$@" >>"$log" 2>&1; then
    cat "$log" >&2
    echo "install-deps.sh: $* failed" >&2
    return 1
  fi
}
if [ "$add_i386" -eq 1 ]; then
  apt_step "${as_root[@]}" dpkg --add-architecture i386
fi
stamp=/var/lib/apt/periodic/ambivell-updated
if [ "$add_i386" -eq 1 ] || [ ! -f "$stamp" ] || [ -n "$(find "$stamp" -mmin +600 2>/dev/null)" ]; then
  apt_step "${apt[@]}" "${quietly[@]}" update
  apt_step "${as_root[@]}" mkdir -p /var/lib/apt/periodic
  apt_step "${as_root[@]}" touch "$stamp"
fi
apt_step "${apt[@]}" "${quietly[@]}" install -y --no-install-recommends "${missing[@]}"
echo "install: $(($(installed) - before)) packages in $(elapsed_since "$start")"
