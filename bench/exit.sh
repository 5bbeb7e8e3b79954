#!/usr/bin/env bash
# The exit of the player while a song plays through the sound server, beside
# Audacious (its GTK and its Qt face) playing the same song through the same server.
# Each program runs on a fresh Xvfb display (xvfb-run) with a session bus of its own,
# plays a 60 s MP3 through a private PulseAudio server (one null sink, reached only
# through a socket of this run, as the test suite runs it), and is closed 4 s after
# its start: by the window manager's close request to its window (WM_DELETE_WINDOW),
# or by SIGTERM, as a logout ends it. Timed from the close to the window gone from the
# screen and to the end of the process (bench/startup_probe). A third close, "busy",
# is the close by the window manager while another program writes a large file to
# the same disk (2 GB from the start on, not synced; as a build or a copy does): the
# exit's saves, each
# flushed to the disk before it replaces the old file, then wait for the disk's
# journal, which must first take the other program's data. The player is measured
# with each of its outputs: "Use DirectSound" (its own stream on the sound server) and
# "Use Wave Driver" (ALSA, which reaches the server through ALSA's pulse plug-in).
# A run in which the program's sound was not on the server 3 s after the start is
# counted apart and left out of the medians.
#
# usage: bench/exit.sh [BUILD_DIR] [RUNS]    (defaults: build, 7)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
runs=${2:-7}
zelbar=$build/bin/Zelbar
[ -x "$zelbar" ] || { echo "no player at $zelbar; build it first" >&2; exit 1; }
for tool in xvfb-run pulseaudio pactl sox lame cc; do
    command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 1; }
done

work=$(mktemp -d)
server_pid=
bus_pid=
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
    [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# The sound server, its socket in this run's folder.
mkdir -p "$work/server"
XDG_RUNTIME_DIR=$work/server HOME=$work/server \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
    --log-target=stderr --log-level=error \
    -L "module-native-protocol-unix socket=$work/server/native auth-anonymous=1" \
    -L "module-null-sink sink_name=bench" 2>/dev/null &
server_pid=$!
export PULSE_SERVER=unix:$work/server/native
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null 2>&1 || { echo "the sound server did not start" >&2; exit 1; }

bus=()
if command -v dbus-daemon >/dev/null; then
    bus_pid=$(dbus-daemon --session --fork --print-pid --address="unix:path=$work/bus")
    bus=(DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus")
fi
probe=$work/startup_probe
cc -O2 -o "$probe" "$top/bench/startup_probe.c" -lX11
song=$work/song.mp3
sox -n -r 44100 -c 2 "$work/song.wav" synth 60 sine 440 vol 0.3
lame --quiet "$work/song.wav" "$song"

# One run in a new home folder; prints "close_ms gone_ms heard" (heard: 1 when the
# program's sound was on the server while it ran).
run_once() {
    local close=$1 settings=$2 busy=
    shift 2
    if [ "$close" = busy ]; then
        close=wm
        busy=1
    fi
    local home
    home=$(mktemp -d -p "$work")
    [ -n "$settings" ] && printf '%b' "$settings" >"$home/Zelbar.cfg"
    env "${bus[@]}" HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
        XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home" ZELBAR_HOME="$home" QT_QPA_PLATFORM=xcb \
        PROBE_CLOSE="$close" PROBE_CLOSE_AFTER_MS=4000 \
        xvfb-run -a -s "-screen 0 1280x1024x24" "$probe" 20000 "$@" >"$home/probe" 2>/dev/null &
    local runner=$! writer=
    if [ -n "$busy" ]; then
        dd if=/dev/zero of="$work/ballast" bs=1M count=2048 status=none &
        writer=$!
    fi
    sleep 3
    local streams
    streams=$(pactl list short sink-inputs 2>/dev/null | wc -l)
    wait "$runner" || true
    if [ -n "$writer" ]; then
        kill "$writer" 2>/dev/null || true
        wait "$writer" 2>/dev/null || true
        rm -f "$work/ballast"
    fi
    read -r _ c _ g <"$home/probe" || true
    echo "${c:--1} ${g:--1} $((streams > 0 ? 1 : 0))"
    rm -rf "$home"
}

median() { sort -n | awk '{a[NR]=$1} END {if (NR==0) print "-1"; else if (NR%2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }

names=(zelbar-pulse zelbar-alsa)
settings=('[Setting]\r\nAutoPlay=1\r\nOutputModule=0\r\n' '[Setting]\r\nAutoPlay=1\r\nOutputModule=1\r\n')
commands=("$zelbar" "$zelbar")
if command -v audacious >/dev/null; then
    names+=(audacious-gtk audacious-qt)
    settings+=('' '')
    commands+=("audacious" "audacious|--qt")
fi
closes=(wm term busy)

declare -A ends gones silent
for _ in $(seq "$runs"); do
    for i in "${!names[@]}"; do
        IFS='|' read -r -a cmd <<<"${commands[$i]}"
        for how in "${closes[@]}"; do
            key=${names[$i]},$how
            read -r c g heard < <(run_once "$how" "${settings[$i]}" "${cmd[@]}" "$song")
            if [ "$heard" = 1 ]; then
                ends[$key]+="$c "
                gones[$key]+="$g "
            else
                silent[$key]=$((${silent[$key]:-0} + 1))
            fi
        done
    done
done

echo "medians of $runs runs, ms from the close to the window gone and to the process ended,"
echo "closed by the window manager (wm), by SIGTERM (term) and by the window manager while"
echo "another program writes to the disk (busy), while a song plays"
printf '%-14s %10s %10s %10s %10s %10s %10s %7s\n' program "wm gone" "wm end" "term gone" "term end" \
    "busy gone" "busy end" silent
declare -A mend
for n in "${names[@]}"; do
    for how in "${closes[@]}"; do
        mend[$n,$how]=$(printf '%s\n' ${ends[$n,$how]:-} | median)
    done
    printf '%-14s %10.1f %10.1f %10.1f %10.1f %10.1f %10.1f %7d\n' "$n" \
        "$(printf '%s\n' ${gones[$n,wm]:-} | median)" "${mend[$n,wm]}" \
        "$(printf '%s\n' ${gones[$n,term]:-} | median)" "${mend[$n,term]}" \
        "$(printf '%s\n' ${gones[$n,busy]:-} | median)" "${mend[$n,busy]}" \
        $((${silent[$n,wm]:-0} + ${silent[$n,term]:-0} + ${silent[$n,busy]:-0}))
done
echo "the player's ratios of the time to the process end"
for z in zelbar-pulse zelbar-alsa; do
    for n in "${names[@]:2}"; do
        awk -v z="$z" -v n="$n" -v a="${mend[$z,wm]}" -v b="${mend[$n,wm]}" -v c="${mend[$z,term]}" \
            -v d="${mend[$n,term]}" -v e="${mend[$z,busy]}" -v f="${mend[$n,busy]}" \
            'function ratio(x, y) { return y > 0 ? sprintf("%.2f", x / y) : "-" }
             BEGIN {printf "%s / %-14s wm %6s   term %6s   busy %6s\n", z, n, ratio(a, b), ratio(c, d), ratio(e, f)}'
    done
done
