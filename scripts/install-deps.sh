#!/usr/bin/env bash
# Installs everything the build, the tests and the main job need on Debian 12.
# Idempotent and quiet: packages already present are skipped.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev clang-format pkg-config
  libgtest-dev googletest libbenchmark-dev
  libx11-dev libxcomposite-dev libxtst-dev libxext-dev xvfb x11-utils xauth
  libfreetype-dev libfontconfig-dev fonts-liberation fonts-liberation2 fonts-dejavu-core
  libsndfile1-dev libpng-dev zlib1g-dev libz-mingw-w64-dev
  lv2-dev lilv-utils liblilv-dev sordi
  gstreamer1.0-tools gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  ardour
  sox ffmpeg valgrind
  mingw-w64 g++-mingw-w64-i686 g++-mingw-w64-x86-64
  wine wine64 wine32:i386
)

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
  need_update=1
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
