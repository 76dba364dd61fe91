#!/usr/bin/env bash
# The desktop sink in a real PipeWire: a daemon and WirePlumber of the test's
# own, in a runtime folder and a home of their own, with a null sink for the
# output device (no sound card, no D-Bus). The drop-in the release ships is
# loaded as a user's. Without the plug-in PipeWire starts all the same, with
# no sink of ours; with LV2_PATH at the built bundle, a stereo float file
# played into "Ambivell wide" with pw-cat comes out of the null sink's
# monitor bit for bit as `ambivell-host process` makes it with the program
# the drop-in names, once the recording's offset is found; then a gain set
# live with pw-cli is the gain from one block on, and a second of output
# after it is bit for bit the host's at that gain.
#   check_pipewire_sink.sh HOST PLUGIN DROP_IN LV2_FOLDER PROGRAM
set -euo pipefail
export LC_ALL=C

host="$(realpath "$1")" plugin="$(realpath "$2")" drop_in="$(realpath "$3")" lv2="$(realpath "$4")" program="$5"
rate=48000
frame=8 # bytes: two float samples

fail() {
  echo "FAIL: $*" >&2
  for log in "$root"/*.log; do
    [ -s "$log" ] && { echo "--- ${log##*/}" >&2; tail -n 20 "$log" >&2; }
  done
  exit 1
}
for tool in pipewire wireplumber pw-cat pw-cli pw-dump sox cmp; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (bash scripts/install-deps.sh installs it)" >&2; exit 1; }
done

# Everything under one folder in /tmp (a socket's path must stay short),
# and every process started here ended on the way out, whatever the way.
root="$(mktemp -d "${TMPDIR:-/tmp}/ambivell-pipewire.XXXXXX")"
pids=() daemons=()
finish() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$root"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
# Started in the background, remembered for finish.
start() {
  local log="$1"
  shift
  "$@" >"$root/$log" 2>&1 &
  pids+=($!)
}

export HOME="$root/home" XDG_RUNTIME_DIR="$root/run" XDG_CONFIG_HOME="$root/config"
export XDG_STATE_HOME="$root/state" XDG_DATA_HOME="$root/data" LV2_PATH="$lv2"
unset DBUS_SESSION_BUS_ADDRESS PIPEWIRE_REMOTE PIPEWIRE_RUNTIME_DIR PULSE_SERVER DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_STATE_HOME" "$XDG_DATA_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
conf="$XDG_CONFIG_HOME/pipewire/pipewire.conf.d"
mkdir -p "$conf" "$XDG_CONFIG_HOME/wireplumber/main.lua.d" "$XDG_CONFIG_HOME/wireplumber/bluetooth.lua.d"
cp "$drop_in" "$conf/"
# The output device: a sink that plays nowhere.
cat >"$conf/50-test-output.conf" <<'CONF'
context.objects = [
    {   factory = adapter
        args = {
            factory.name     = support.null-audio-sink
            node.name        = "ambivell-test-output"
            node.description = "Test output"
            media.class      = Audio/Sink
            audio.position   = [ FL FR ]
            object.linger    = true
        }
    }
]
CONF
# WirePlumber without devices to look for and without the portal, the
# two that want D-Bus.
cat >"$XDG_CONFIG_HOME/wireplumber/main.lua.d/60-test.lua" <<'LUA'
alsa_monitor.enabled = false
v4l2_monitor.enabled = false
libcamera_monitor.enabled = false
default_access.properties["enable-flatpak-portal"] = false
LUA
echo 'bluez_monitor.enabled = false' >"$XDG_CONFIG_HOME/wireplumber/bluetooth.lua.d/60-test.lua"

# Waits for a state to be reached: CHECK is run until it succeeds, for at
# most SECONDS (a bound for a loaded machine, not a guess at how long it
# takes).
wait_for() {
  local what="$1" seconds="$2" tries pid
  shift 2
  for ((tries = seconds * 20; tries > 0; tries--)); do
    "$@" && return 0
    for pid in "${daemons[@]}"; do kill -0 "$pid" 2>/dev/null || fail "waiting for $what: a daemon has ended"; done
    sleep 0.05
  done
  fail "$what did not happen within $seconds s"
}
# (grep reads to the end: a reader that quits early fails the pipe.)
has_node() { pw-dump "$1" 2>/dev/null | grep "\"node.name\": \"$1\"" >/dev/null; }
linked() { pw-link -l 2>/dev/null | grep -F -- "|-> $1" >/dev/null; }
size_of() { stat -c %s "$1" 2>/dev/null || echo 0; }
at_least() { [ "$(size_of "$1")" -ge "$2" ]; }
gain_now() { pw-dump ambivell-wide 2>/dev/null | grep -A1 '"ambivell:gain",$' | tail -n 1 | tr -d ' ,'; }
gain_is() { [ "$(gain_now)" = "$1" ]; }
# The first frame at or after FROM that is not silent, or nothing.
first_sound() {
  local out
  out="$(cmp -i "$(($2 * frame)):0" "$1" /dev/zero 2>/dev/null)" || true
  [[ "$out" =~ differ:\ (char|byte)\ ([0-9]+) ]] && echo $(($2 + (BASH_REMATCH[2] - 1) / frame))
}
has_sound() { [ -n "$(first_sound "$@")" ]; }
# The first frame from AT on where the recording leaves REF (read from 0),
# or nothing.
leaves() {
  local out
  out="$(cmp -n $(($(size_of "$1") / frame * frame - $2 * frame)) -i "$(($2 * frame)):0" "$1" "$3" 2>/dev/null)" || true
  [[ "$out" =~ differ:\ (char|byte)\ ([0-9]+) ]] && echo $(((BASH_REMATCH[2] - 1) / frame))
}
has_left() { [ -n "$(leaves "$@")" ]; }
# Whether FRAMES frames of the recording from AT are those of REF from REF_AT.
same_frames() {
  cmp -s -n "$(($4 * frame))" -i "$(($2 * frame)):$(($3 * frame))" "$1" "$5"
}

# 0. No plug-in where PipeWire looks: the daemon starts and makes the output
# device (its objects come after its modules), and leaves the sink out.
mkdir -p "$root/no-lv2" "$root/run-without"
start pipewire-without.log env LV2_PATH="$root/no-lv2" XDG_RUNTIME_DIR="$root/run-without" pipewire
daemons+=($!)
without=(env XDG_RUNTIME_DIR="$root/run-without")
wait_for "PipeWire without the plug-in making the output device" 30 "${without[@]}" bash -c \
  "pw-dump ambivell-test-output 2>/dev/null | grep '\"node.name\": \"ambivell-test-output\"' >/dev/null"
"${without[@]}" pw-dump ambivell-wide 2>/dev/null | grep '"node.name": "ambivell-wide"' >/dev/null &&
  fail "PipeWire made the sink without the plug-in"
grep -q "can't load plugin https://corvane.audio/lv2/ambivell" "$root/pipewire-without.log" ||
  fail "PipeWire did not say why the sink is missing"
stop() {
  local pid="$1" kept=() other
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  for other in "${pids[@]}"; do [ "$other" = "$pid" ] || kept+=("$other"); done
  pids=("${kept[@]}")
}
stop "${daemons[0]}"
daemons=()
echo "without the plug-in: PipeWire runs, without the sink"

start pipewire.log pipewire
daemons+=($!)
wait_for "PipeWire's socket" 30 test -S "$XDG_RUNTIME_DIR/pipewire-0"
wait_for "the sink \"Ambivell wide\" (ambivell-wide)" 30 has_node ambivell-wide
start wireplumber.log wireplumber
daemons+=($!)
wait_for "WirePlumber linking the sink's output to the output device" 30 linked ambivell-test-output:playback_FR

# The recording runs from before the first sound to after the last.
rec="$root/recording.raw"
start record.log pw-cat --record --target ambivell-test-output -P '{ stream.capture.sink = true }' \
  --format f32 --rate "$rate" --channels 2 "$rec"
wait_for "the recording to start" 30 at_least "$rec" 1

# 1. Two seconds of noise and a tone, then a little silence, for the end to
# come through, at the drop-in's gain.
sox -R -V1 -n -r "$rate" -c 2 -b 32 -e float "$root/first.wav" synth 2 whitenoise sine 550 vol 0.3 pad 0 0.25
"$host" process "$plugin" "$root/first.wav" "$root/first-ref.raw" --program "$program" >/dev/null
frames=$((2 * rate))
start play-first.log pw-cat --playback --target ambivell-wide "$root/first.wav"
wait_for "the sound to reach the recording" 30 has_sound "$rec" 0
at="$(first_sound "$rec" 0)"
wait_for "the first file to be recorded whole" 60 at_least "$rec" $(((at + frames) * frame))
same_frames "$rec" "$at" 0 "$frames" "$root/first-ref.raw" ||
  fail "the sink's output differs from ambivell-host process --program $program (recording from frame $at)"
echo "played at program $program: $frames frames bit for bit from frame $at of the recording"

# 2. A long file, of which a second or two is played: the gain set while it
# plays. Its length only bounds the wait for pw-cli.
sox -R -V1 -n -r "$rate" -c 2 -b 32 -e float "$root/second.wav" synth 60 whitenoise sine 440 vol 0.3
"$host" process "$plugin" "$root/second.wav" "$root/second-before.raw" --program "$program" >/dev/null
"$host" process "$plugin" "$root/second.wav" "$root/second-after.raw" --param 1 >/dev/null
from=$((at + frames))
start play-second.log pw-cat --playback --target ambivell-wide "$root/second.wav"
wait_for "the second file to reach the recording" 30 has_sound "$rec" "$from"
start2="$(first_sound "$rec" "$from")"
wait_for "half a second of the second file" 30 at_least "$rec" $(((start2 + rate / 2) * frame))
before=$(($(size_of "$rec") / frame))
pw-cli set-param ambivell-wide Props '{ params = [ "ambivell:gain" 1.0 ] }' >"$root/pw-cli.log" 2>&1 ||
  fail "pw-cli could not set the gain"
wait_for "the sink to report gain 1" 30 gain_is 1.000000

# Where the output leaves the old gain: every frame before is the old
# gain's, none of them recorded before pw-cli ran, and a second from there
# is the new gain's.
wait_for "the output to leave the old gain" 60 has_left "$rec" "$start2" "$root/second-before.raw"
switch="$(leaves "$rec" "$start2" "$root/second-before.raw")"
[ $((start2 + switch)) -ge "$before" ] ||
  fail "the new gain was heard at frame $((start2 + switch)) of the recording, before pw-cli ran (frame $before)"
wait_for "a second after the change" 60 at_least "$rec" $(((start2 + switch + rate) * frame))
same_frames "$rec" $((start2 + switch)) "$switch" "$rate" "$root/second-after.raw" ||
  fail "after the change at frame $switch the output differs from ambivell-host process --param 1"
echo "gain 1 set live: from frame $switch of the second file on (pw-cli ran at frame $((before - start2))), a second bit for bit"
