#!/usr/bin/env bash
# Runs a Windows test program under wine once for each desktop DPI given, in
# a wine prefix apart from the other tests' (which keeps 96), with the DPI
# in AMBIVELL_EXPECTED_DPI. The tests that use it share that prefix, one at
# a time.
#   run_at_dpi.sh WINE_RUN PREFIX PROGRAM DPI...
set -euo pipefail
wine_run="$1"
prefix="$2"
program="$3"
shift 3
for dpi in "$@"; do
  echo "== LogPixels $dpi"
  # A program started after this sees the new value.
  bash "$wine_run" "$prefix" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
  AMBIVELL_EXPECTED_DPI="$dpi" bash "$wine_run" "$prefix" "$program"
done
