# Shared by the scripts: where the repository is and how to build a preset.
REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${JOBS:-$(nproc)}"

# Whether the scripts talk to a person at a terminal: then the long steps
# show their tools' own progress (apt's, Ninja's, ctest's); otherwise they
# are quiet and each says in one line what it did and how long it took.
on_terminal() { [ -t 1 ] && [ "${CI:-}" != true ]; }

# The time since START (a value of $SECONDS), as "42 s" or "3 min 05 s".
elapsed_since() {
  local seconds=$((SECONDS - $1))
  if [ "$seconds" -lt 60 ]; then
    echo "$seconds s"
  else
    printf '%d min %02d s\n' $((seconds / 60)) $((seconds % 60))
  fi
}

# Runs one long step of a script, named NAME: on a terminal with its own
# output, otherwise with its output kept in a log that is shown only if the
# step fails; then one line, NAME and the time it took (and a summary line
# of the log when the log has a line matching SUMMARY, as ctest's last).
#   stage NAME [--summary REGEX] COMMAND...
stage() {
  local name="$1" summary="" start=$SECONDS status=0 log="" said=""
  shift
  if [ "${1:-}" = --summary ]; then
    summary="$2"
    shift 2
  fi
  if on_terminal; then
    echo "== $name"
    "$@" || status=$?
  else
    log="$(mktemp)"
    "$@" >"$log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then cat "$log"; fi
    if [ -n "$summary" ]; then said="$(grep -E "$summary" "$log" | tail -n 1 || true)"; fi
    rm -f "$log"
  fi
  if [ "$status" -eq 0 ]; then
    echo "$name: ${said:+$said, }$(elapsed_since "$start")"
  else
    echo "$name: failed (status $status) after $(elapsed_since "$start")" >&2
  fi
  return "$status"
}

# Configures and builds one CMake preset (the configuring quietly; the
# build with Ninja's progress on a terminal); prints the log on failure.
build_preset() {
  build_targets "$1" ""
}

# Configures a preset with the given cache settings (-D...) and builds the
# given targets, or all of them when none are given; the configuring
# quietly, the build with Ninja's progress on a terminal. Prints the log on
# failure.
#   build_targets PRESET "SETTINGS" [TARGET...]
build_targets() {
  local preset="$1" settings="$2" log
  shift 2
  local targets=()
  if [ "$#" -gt 0 ]; then targets=(--target "$@"); fi
  log="$(mktemp)"
  # shellcheck disable=SC2086 # the settings are words of their own
  if ! cmake --preset "$preset" $settings >"$log" 2>&1; then
    cat "$log"
    rm -f "$log"
    echo "configuring preset $preset failed" >&2
    return 1
  fi
  if on_terminal; then
    rm -f "$log"
    cmake --build --preset "$preset" -j "$JOBS" "${targets[@]}" || {
      echo "build of ${*:-everything} in preset $preset failed" >&2
      return 1
    }
  elif ! cmake --build --preset "$preset" -j "$JOBS" "${targets[@]}" >"$log" 2>&1; then
    cat "$log"
    rm -f "$log"
    echo "build of ${*:-everything} in preset $preset failed" >&2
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
