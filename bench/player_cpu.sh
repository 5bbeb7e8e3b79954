#!/usr/bin/env bash
# CPU time of the player while it plays a 60-second MP3 to PulseAudio, beside qmmp
# played the same way when it is installed. Each program runs on a fresh Xvfb display
# (xvfb-run) with fresh settings, against a private PulseAudio server whose only sink
# is a null sink. The player shows its bar and runs its VU meter while it plays.
# The CPU time (user + system, from /proc) is taken over the 60 seconds from the
# first second of the run and printed as a share of one core.
#
# usage: bench/player_cpu.sh [BUILD_DIR]    (default: build)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
zelbar=$build/bin/Zelbar
[ -x "$zelbar" ] || { echo "no player at $zelbar; build it first" >&2; exit 1; }
for tool in xvfb-run pulseaudio pactl sox lame; do
    command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 1; }
done

work=$(mktemp -d)
pulse_pid=
cleanup() {
    [ -n "$pulse_pid" ] && kill "$pulse_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

song=$work/song.mp3
sox -n -r 44100 -c 2 -b 16 "$work/song.wav" synth 60 sine 440 sine 660 gain -6
lame --quiet -b 192 "$work/song.wav" "$song"

# The private sound server: a null sink, reached through its own socket.
export XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=no \
    -L "module-native-protocol-unix socket=$XDG_RUNTIME_DIR/native auth-anonymous=1" \
    -L "module-null-sink sink_name=bench" >"$work/pulse.log" 2>&1 &
pulse_pid=$!
export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/native
for _ in $(seq 50); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
done
pactl info >/dev/null 2>&1 || { echo "the private PulseAudio did not start" >&2; cat "$work/pulse.log" >&2; exit 1; }

# Runs PROGRAM ARGS... on a fresh display and prints its CPU share over 60 s of
# playing, and whether a stream reached the sound server while it played.
cat >"$work/measure.sh" <<'EOF'
#!/usr/bin/env bash
"$@" >/dev/null 2>&1 &
pid=$!
sleep 1
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
start=$(ticks)
streams=0
for _ in $(seq 60); do
    sleep 1
    n=$(pactl list short sink-inputs 2>/dev/null | wc -l)
    [ "$n" -gt "$streams" ] && streams=$n
done
end=$(ticks)
kill -TERM "$pid" 2>/dev/null
wait "$pid" 2>/dev/null || true
hz=$(getconf CLK_TCK)
awk -v s="$start" -v e="$end" -v hz="$hz" -v st="$streams" \
    'BEGIN {printf "%.4f %d\n", (e - s) / hz / 60, st}'
EOF
chmod +x "$work/measure.sh"

run() {
    local home
    home=$(mktemp -d -p "$work")
    : >"$home/Zelbar.cfg" # settings present: no first-run question
    HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
        XDG_CACHE_HOME=$home/.cache ZELBAR_HOME=$home ZELBAR_OUTPUT=pulse \
        QT_QPA_PLATFORM=xcb \
        xvfb-run -a -s "-screen 0 1280x1024x24" "$work/measure.sh" "$@"
}

read -r cpu_zelbar streams < <(run "$zelbar" "$song")
printf 'zelbar     CPU %6.2f %% of one core while playing (streams seen: %d)\n' \
    "$(awk -v c="$cpu_zelbar" 'BEGIN {print c * 100}')" "$streams"
if command -v qmmp >/dev/null; then
    read -r cpu_qmmp streams < <(run qmmp "$song")
    printf 'qmmp       CPU %6.2f %% of one core while playing (streams seen: %d)\n' \
        "$(awk -v c="$cpu_qmmp" 'BEGIN {print c * 100}')" "$streams"
    awk -v a="$cpu_zelbar" -v b="$cpu_qmmp" \
        'BEGIN {printf "ratio zelbar/qmmp: %s (goal at most 0.5)\n", (b > 0) ? sprintf("%.2f", a / b) : "n/a"}'
else
    echo "qmmp       peer not installed"
fi
