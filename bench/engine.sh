#!/usr/bin/env bash
# Engine benchmarks, each against mpg123 on the same file in the same run:
#  1. decoding a 10-minute file to a WAV file: CPU time of engine_play against
#     "mpg123 -w" (goal: at most 1.10);
#  2. real-time playback of a 60-second file through PulseAudio (a private server with
#     a null sink): CPU time against "mpg123 -o pulse" (goal: at most 1.5), and the
#     gaps (underruns) in a recording of the sink (goal: none);
#  3. the CPU seconds of the player's process and of the sound server while 30 s
#     play, for the engine and for "mpg123 -o pulse";
#  4. how soon the sink's sound reflects Pause, OutputReset, a volume change and a
#     seek (goal: under 150 ms each);
#  5. the sound shaper's cost per block (Google Benchmark).
#
# usage: bench/engine.sh [BUILD_DIR] [RUNS]    (defaults: build, 3)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
runs=${2:-3}

# Bench set-up: the sound server for the playback figures.
if ! command -v pulseaudio >/dev/null || ! command -v parec >/dev/null; then
    sudo=""; [ "$(id -u)" = 0 ] || sudo=sudo
    $sudo apt-get install -y -qq --no-install-recommends pulseaudio pulseaudio-utils
fi

cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELBAR_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target engine_play engine_latency engine_bench engine_gaps >/dev/null
bin=$build/bin

work=$(mktemp -d)
pulse_pid=""
cleanup() {
    [ -n "$pulse_pid" ] && kill "$pulse_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

echo "making the test files ..."
sox -n -r 44100 -c 2 -b 16 "$work/long.wav" synth 600 pinknoise vol 0.3
lame --quiet -b 192 "$work/long.wav" "$work/long.mp3"
sox -n -r 44100 -c 2 -b 16 "$work/minute.wav" synth 60 sine 440 vol 0.5
lame --quiet -b 192 "$work/minute.wav" "$work/minute.mp3"
sox -n -r 44100 -c 2 -b 16 "$work/half.wav" synth 30 sine 440 vol 0.5
lame --quiet -b 192 "$work/half.wav" "$work/half.mp3"
sox -n -r 44100 -c 2 -b 16 "$work/latency.wav" synth 10 sine 440 vol 0.5 pad 0 10
lame --quiet -b 192 "$work/latency.wav" "$work/latency.mp3"
rm -f "$work"/*.wav

# CPU seconds (user + system) of one run of a command.
cpu() {
    /usr/bin/time -f "%U %S" -o "$work/time" "$@" >/dev/null 2>&1
    awk '{ printf "%.3f", $1 + $2 }' "$work/time"
}
# The smallest of RUNS runs.
best() {
    local best="" t
    for _ in $(seq "$runs"); do
        t=$(cpu "$@")
        if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
    done
    echo "$best"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo
echo "1. decoding 10 minutes to a WAV file (best of $runs)"
ours=$(ZELBAR_OUTPUT="wav:$work/engine.wav" best "$bin/engine_play" "$work/long.mp3")
peer=$(best mpg123 -q -w "$work/mpg123.wav" "$work/long.mp3")
echo "   engine_play ${ours}s   mpg123 -w ${peer}s   ratio $(ratio "$ours" "$peer")"
if cmp -s <(tail -c +45 "$work/engine.wav") <(tail -c +45 "$work/mpg123.wav"); then
    echo "   the two WAV files hold the same samples"
else
    echo "   the two WAV files differ"
fi

echo
echo "2. real-time playback of 60 seconds through PulseAudio (null sink)"
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse-native
pulseaudio -n --daemonize=no --exit-idle-time=-1 --log-target=stderr --log-level=error \
    --load="module-null-sink sink_name=bench" \
    --load="module-native-protocol-unix socket=$XDG_RUNTIME_DIR/pulse-native auth-anonymous=1" \
    2>"$work/pulse.log" &
pulse_pid=$!
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null || { echo "the sound server did not start"; cat "$work/pulse.log"; exit 1; }

ours=$(ZELBAR_OUTPUT=pulse cpu "$bin/engine_play" "$work/minute.mp3")
peer=$(cpu mpg123 -q -o pulse "$work/minute.mp3")
echo "   engine_play ${ours}s   mpg123 -o pulse ${peer}s   ratio $(ratio "$ours" "$peer")"
# The engine's stream holds 1 s on the server (pause, volume and seek still reach it
# at once: cork, flush, stream volume); mpg123 keeps the server's default of 2 s.
# The same comparison with mpg123 at the engine's 1 s:
peer1000=$(PULSE_LATENCY_MSEC=1000 cpu mpg123 -q -o pulse "$work/minute.mp3")
echo "   with mpg123 at the engine's 1 s buffer: mpg123 ${peer1000}s   ratio $(ratio "$ours" "$peer1000")"
parec --device=bench.monitor --raw --format=s16le --channels=2 --rate=44100 >"$work/rec.raw" &
rec_pid=$!
sleep 0.5
ZELBAR_OUTPUT=pulse "$bin/engine_play" "$work/minute.mp3"
# parec hands on what it records in pieces as long as the sink's latency (half a
# second with the engine's stream): wait for the last one before ending it.
sleep 2
kill "$rec_pid"; wait "$rec_pid" 2>/dev/null || true
echo "   recording of the engine's playback: $("$bin/engine_gaps" "$work/rec.raw")"

echo
echo "3. CPU seconds while 30 s play: the player's process, and the sound server for it"
ticks=$(getconf CLK_TCK)
# User + system CPU seconds the sound server has used so far.
server_cpu() { awk -v t="$ticks" '{ printf "%.3f", ($14 + $15) / t }' "/proc/$pulse_pid/stat"; }
both() {
    local before after player
    before=$(server_cpu)
    player=$(cpu "$@")
    after=$(server_cpu)
    echo "player ${player}s   server $(awk -v a="$after" -v b="$before" 'BEGIN { printf "%.3f", a - b }')s"
}
echo "   engine_play:      $(ZELBAR_OUTPUT=pulse both "$bin/engine_play" "$work/half.mp3")"
echo "   mpg123 -o pulse:  $(both mpg123 -q -o pulse "$work/half.mp3")"

echo
echo "4. latency until the sink's sound reflects a command ($runs runs each)"
ZELBAR_OUTPUT=pulse "$bin/engine_latency" "$work/latency.mp3" bench "$runs" | sed 's/^/   /'

echo
echo "5. sound shaper per block of 1102 frames"
"$bin/engine_bench" --benchmark_min_time=0.2 2>/dev/null | sed -n '/^shape/p' | sed 's/^/   /'
