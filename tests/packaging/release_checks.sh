# What the release checks share: failures that say what was expected, the
# versions the plug-ins report, and wine prefixes of their own. Sourced.
set -euo pipefail
REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# Ends the check: every failure has been reported on the way.
finish() {
  if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}
# Stops at once: what follows cannot be checked.
die() {
  echo "FAIL: $*" >&2
  exit 1
}

expect_eq() {
  local what="$1" want="$2" got="$3"
  if [ "$want" != "$got" ]; then fail "$what: expected '$want', got '$got'"; fi
}

# The file names below ROOT, one a line, sorted, folders with a trailing /.
listing() {
  (cd "$1" && find . -mindepth 1 \( -type d -printf '%P/\n' -o -printf '%P\n' \) | LC_ALL=C sort)
}
# Compares a listing with the expected names (one an argument).
expect_listing() {
  local what="$1" got="$2"
  shift 2
  local want
  want="$(printf '%s\n' "$@" | LC_ALL=C sort)"
  if [ "$want" != "$got" ]; then
    fail "$what: the files are not the expected ones:"
    { diff <(echo "$want") <(echo "$got") || true; } | sed -n 's/^</  missing: /p; s/^>/  extra:   /p' >&2
  fi
}

# The VST 2.4 vendor version of a version text: 1000 * major + 100 * minor
# + patch.
vst_version_of() {
  local major minor patch
  IFS=. read -r major minor patch <<<"$1"
  echo $((major * 1000 + minor * 100 + patch))
}

# Checks what a plug-in reports to our command-line host (HOST... info
# PLUGIN): the format it is taken for and its version, which must be the
# release's.
expect_plugin() {
  local what="$1" format="$2" version="$3" plugin="$4" out
  shift 4
  if ! out="$("$@" info "$plugin" 2>&1 | tr -d '\r')"; then
    fail "$what: ambivell-host info $plugin failed: $out"
    return
  fi
  expect_eq "$what: format" "$format" "$(sed -n 's/^format: *\(VST 2\.4\|VST 3\|CLAP\).*/\1/p' <<<"$out")"
  local want="$version"
  if [ "$format" = "VST 2.4" ]; then want="$(vst_version_of "$version")"; fi
  expect_eq "$what: version" "$want" "$(sed -n 's/^version: *\([^ ]*\).*/\1/p' <<<"$out")"
  expect_eq "$what: name" "Ambivell" "$(sed -n 's/^name: *//p' <<<"$out")"
}

expect_host_version() {
  local what="$1" version="$2" out
  shift 2
  out="$("$@" --version 2>&1 | tr -d '\r')" || true
  expect_eq "$what: ambivell-host --version" "ambivell-host $version" "$out"
}

# The LV2 plug-in's version as its Turtle declares it, read by an RDF parser:
# minor.micro, the major being part of the URI.
lv2_version() {
  local ttl="$1"
  local triples minor micro
  triples="$(sordi "$ttl" 2>/dev/null)" || true
  minor="$(sed -n 's|.*<http://lv2plug.in/ns/lv2core#minorVersion> "\([0-9]*\)".*|\1|p' <<<"$triples")"
  micro="$(sed -n 's|.*<http://lv2plug.in/ns/lv2core#microVersion> "\([0-9]*\)".*|\1|p' <<<"$triples")"
  echo "$minor.$micro"
}
expect_lv2_version() {
  local what="$1" version="$2" ttl="$3"
  expect_eq "$what: LV2 minor.micro version" "${version#*.}" "$(lv2_version "$ttl")"
}

# A wine prefix made for one check and gone after it: wine_prefix DIR ARCH.
# Made the way the tests make theirs (without wine's menu builder, which
# would leave the installer's shortcuts and file types in the user's home).
wine_prefix() {
  export WINEPREFIX="$1" WINEARCH="$2" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX" "$WINEPREFIX.log" "$WINEPREFIX.lock"' EXIT
  rm -rf "$WINEPREFIX"
  bash "$REPO/scripts/wine-run.sh" "$WINEPREFIX" --prepare || die "could not make a $WINEARCH wine prefix"
}
# Runs a Windows command line exactly as written, as a batch file does (an
# installer's /D= must come unquoted), and waits for every program it
# started (an uninstaller goes on in a copy of itself).
wine_cmd() {
  local batch status=0
  batch="$(mktemp "$WINEPREFIX.XXXXXX.bat")"
  printf '@%s\r\n@exit /b %%errorlevel%%\r\n' "$1" >"$batch"
  wine cmd /c "$(winepath -w "$batch")" || status=$?
  wineserver --wait
  rm -f "$batch"
  return $status
}
