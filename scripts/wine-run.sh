#!/usr/bin/env bash
# Runs a Windows program under wine in a prefix of its own; CMake uses it as
# the emulator of the Windows builds, so ctest runs their tests through it.
#   wine-run.sh PREFIX PROGRAM [ARGS...]
# The prefix is made on first use (once per build folder, safe when ctest
# starts several tests at once). Wine's own messages are kept out of the
# output; the program's output and exit status pass through.
set -euo pipefail

if [ "$#" -lt 2 ]; then
  echo "usage: $0 PREFIX PROGRAM [ARGS...]" >&2
  exit 2
fi
prefix="$(realpath -m "$1")"  # wine wants an absolute path
shift

export WINEPREFIX="$prefix"
export WINEDEBUG=-all
# No Mono or Gecko: nothing here needs .NET or HTML, and asking would hang.
# No menu builder: it would write menu entries and file types for the
# prefix into the user's home (~/.local/share/applications and the like).
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Wine's start-up notes about a missing display or sound go to its own log.
wine_log="$prefix.log"

mkdir -p "$(dirname "$prefix")"
if [ ! -f "$prefix/.ambivell-ready" ]; then
  exec 9>"$prefix.lock"
  flock 9
  if [ ! -f "$prefix/.ambivell-ready" ]; then
    rm -rf "$prefix"
    if ! wineboot --init >>"$wine_log" 2>&1 || ! wineserver --wait >>"$wine_log" 2>&1; then
      echo "could not prepare the wine prefix $prefix (see $wine_log)" >&2
      exit 1
    fi
    touch "$prefix/.ambivell-ready"
  fi
  flock -u 9
  exec 9>&-
fi

# One server for the whole run, kept for 30 s after its last program: wine
# starts and ends one per program otherwise, and a program started while
# the last one's server shuts down may fail to start at all. Exit status 2:
# one is running already.
wineserver -p30 >>"$wine_log" 2>&1 || true

exec wine "$@"
