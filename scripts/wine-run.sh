#!/usr/bin/env bash
# Runs a Windows program under wine in a prefix of its own; CMake uses it as
# the emulator of the Windows builds, so ctest runs their tests through it.
#   wine-run.sh PREFIX PROGRAM [ARGS...]
#   wine-run.sh PREFIX --prepare     makes the prefix and ends
# The prefix is made on first use (once per build folder, safe when several
# programs start at once); the tests make it first, alone, as a fixture of
# their own. Wine's own messages are kept out of the output; the program's
# output and exit status pass through.
set -euo pipefail

if [ "$#" -lt 2 ]; then
  echo "usage: $0 PREFIX PROGRAM [ARGS...] | PREFIX --prepare" >&2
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
ready="$prefix/.ambivell-ready"

# Wine's first start in a new prefix (wineboot) can fail for reasons of its
# own; one of Debian's wine's start-up errors even asks to "try running the
# same command again". Each failed start is reported with what wine said
# and the prefix is made afresh; three failures in a row are an error.
make_prefix() {
  local attempt
  for attempt in 1 2 3; do
    # What is left of an earlier start, its server first.
    if [ -e "$prefix" ]; then
      wineserver -k >/dev/null 2>&1 || true
      wineserver --wait >/dev/null 2>&1 || true
      rm -rf "$prefix"
    fi
    if wineboot --init >"$wine_log" 2>&1 9>&- && wineserver --wait >>"$wine_log" 2>&1; then
      touch "$ready"
      return 0
    fi
    echo "wine could not make the prefix $prefix (attempt $attempt of 3); it said:" >&2
    tail -n 20 "$wine_log" | sed 's/^/    /' >&2
  done
  echo "could not prepare the wine prefix $prefix" >&2
  return 1
}

mkdir -p "$(dirname "$prefix")"
# One program at a time makes the prefix or starts its server; wine's own
# long-lived programs get no copy of the lock.
exec 9>"$prefix.lock"
flock 9
if [ ! -f "$ready" ]; then
  make_prefix || exit 1
fi
if [ "$1" = "--prepare" ]; then
  exit 0
fi
# One server for the whole run, kept for 30 s after its last program: wine
# starts and ends one per program otherwise, and a program started while
# the last one's server shuts down may fail to start at all. Exit status 2:
# one is running already.
if wineserver -p30 >>"$wine_log" 2>&1 9>&-; then
  # The server's own programs (services, devices, the desktop) start with
  # its first program and keep that program's output open while they run:
  # ctest would wait out the server's 30 s for the test's output to end. So
  # the first program is a quiet one, writing to wine's log.
  wine cmd /c exit 0 </dev/null >>"$wine_log" 2>&1 9>&- || true
fi
flock -u 9
exec 9>&-

exec wine "$@"
