# Shared by the scripts: where the repository is and how to build a preset.
REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${JOBS:-$(nproc)}"

# Configures and builds one CMake preset quietly; prints the log on failure.
build_preset() {
  local preset="$1" log
  log="$(mktemp)"
  if ! { cmake --preset "$preset" && cmake --build --preset "$preset" -j "$JOBS"; } >"$log" 2>&1; then
    cat "$log"
    rm -f "$log"
    echo "build of preset $preset failed" >&2
    return 1
  fi
  rm -f "$log"
}

# Configures a preset with the given cache settings (-D...) and builds only
# the given targets, quietly; prints the log on failure.
#   build_targets PRESET "SETTINGS" TARGET...
build_targets() {
  local preset="$1" settings="$2" log
  shift 2
  log="$(mktemp)"
  # shellcheck disable=SC2086 # the settings are words of their own
  if ! { cmake --preset "$preset" $settings && cmake --build --preset "$preset" -j "$JOBS" --target "$@"; } >"$log" 2>&1; then
    cat "$log"
    rm -f "$log"
    echo "build of $* in preset $preset failed" >&2
    return 1
  fi
  rm -f "$log"
}

# Starts a virtual X display when there is none, for tests that open windows
# (under wine as well); it ends with the calling script.
ensure_display() {
  if [ -n "${DISPLAY:-}" ]; then return 0; fi
  local out
  out="$(mktemp)"
  Xvfb -displayfd 1 -nolisten tcp -screen 0 1280x1024x24 >"$out" 2>/dev/null &
  AMBIVELL_XVFB_PID=$!
  trap 'kill "$AMBIVELL_XVFB_PID" 2>/dev/null || true' EXIT
  # Xvfb says its display once it is ready; the bound is for a loaded machine.
  local tries
  for tries in $(seq 1200); do
    if grep -q '^[0-9]' "$out"; then
      export DISPLAY=":$(head -n 1 "$out")"
      rm -f "$out"
      return 0
    fi
    kill -0 "$AMBIVELL_XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$out"
  echo "could not start Xvfb" >&2
  return 1
}

# The project version a configured build folder was made with.
release_version() {
  sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt"
}

# Installs a build's files into STAGE as if PREFIX were their prefix,
# stripped, every file at SOURCE_DATE_EPOCH.
#   stage_install BUILD STAGE PREFIX
stage_install() {
  local build="$1" stage="$2" prefix="$3" log
  rm -rf "$stage"
  log="$(mktemp)"
  if ! DESTDIR="$stage" cmake --install "$build" --prefix "$prefix" --strip >"$log" 2>&1; then
    cat "$log"; rm -f "$log"; return 1
  fi
  rm -f "$log"
  # What --strip leaves of no use to anyone: the compiler's name and version.
  local file
  while IFS= read -r -d '' file; do
    if [ "$(head -c 4 "$file" | od -An -tx1 | tr -d ' ')" = 7f454c46 ]; then
      strip --remove-section=.comment --remove-section=.note "$file"
    fi
  done < <(find "$stage" -type f -print0)
  if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
    find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
  fi
}
