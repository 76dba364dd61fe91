#!/usr/bin/env bash
# The main job: installs what is needed, builds the Linux plug-in, makes the
# example (a panned chord in a small room), widens it with the program
# "Mega-estereo", and draws the stereo field before and after with the
# correlation and width figures, and takes snapshots of the editor at scale 1
# and 2. The pictures go to docs/command-line-host/, the audio to
# build/example/.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$REPO"

bash scripts/install-deps.sh main
# Only the plug-in and the host: the tests and benchmarks (and what they need
# installed) join this build folder when scripts/test-all.sh configures it,
# and stay once they are there.
tests=OFF
if grep -qx 'AMBIVELL_TESTS:BOOL=ON' build/linux/CMakeCache.txt 2>/dev/null; then tests=ON; fi
stage "build linux (the plug-in and the host)" build_targets linux "-DAMBIVELL_TESTS=$tests -DAMBIVELL_BENCH=$tests" ambivell_plugin ambivell-host

host=build/linux/bin/ambivell-host
plugin=build/linux/bin/Ambivell.so
example=build/example
pictures=docs/command-line-host
mkdir -p "$example" "$pictures"

"$host" info "$plugin"
echo
bash scripts/make-example.sh "$example/chord.wav"
"$host" process "$plugin" "$example/chord.wav" "$example/chord-wide.wav" --program Mega-estereo
echo
"$host" scope "$example/chord.wav" "$example/chord-wide.wav" "$pictures/example-stereo-field.png"
echo
# The editor as it shows "Mega-estereo", in an X11 window (on a private Xvfb
# when there is no display).
"$host" snapshot "$plugin" "$pictures/example-editor.png" --program Mega-estereo
# And as a host on a screen at 200 % has it drawn.
"$host" snapshot "$plugin" "$pictures/example-editor-2x.png" --program Mega-estereo --scale 2
echo
echo "listen: $example/chord.wav (before) and $example/chord-wide.wav (after)"
