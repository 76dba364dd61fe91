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
