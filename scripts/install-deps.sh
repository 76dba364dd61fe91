#!/usr/bin/env bash
# Installs what Ambivell needs on Debian 12. Idempotent and quiet: packages
# already present are skipped.
#   install-deps.sh main   what the main job (scripts/run-example.sh) needs:
#                          the Linux plug-in and host built, Xvfb for the
#                          editor's snapshot, sox for the example
#   install-deps.sh        that and everything the tests need: every preset's
#                          compilers, wine, the sanitizers' runtimes, valgrind,
#                          Google Test and Benchmark, the third-party hosts
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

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
  lv2-dev
  sox
)
test_packages=(
  clang libclang-rt-14-dev clang-format
  libgtest-dev googletest libbenchmark-dev
  libxtst-dev x11-utils
  libz-mingw-w64-dev
  lilv-utils liblilv-dev sordi
  gstreamer1.0-tools gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  ardour
  ffmpeg valgrind
  mingw-w64 g++-mingw-w64-i686 g++-mingw-w64-x86-64
  wine wine64 wine32:i386
  # The release and its checks: the Debian package, the Windows installer,
  # the archives.
  dpkg-dev lintian nsis zip unzip man-db
)

packages=("${main_packages[@]}")
if [ "$what" = all ]; then
  packages+=("${test_packages[@]}")
  # The 32-bit wine of the win32 preset.
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
    need_update=1
  fi
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "installing: ${missing[*]}"
  if [ -n "${need_update:-}" ] || [ ! -f /var/lib/apt/periodic/ambivell-updated ] || \
     [ -n "$(find /var/lib/apt/periodic/ambivell-updated -mmin +600 2>/dev/null)" ]; then
    $SUDO apt-get update -qq
    $SUDO mkdir -p /var/lib/apt/periodic && $SUDO touch /var/lib/apt/periodic/ambivell-updated
  fi
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
