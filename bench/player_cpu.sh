#!/usr/bin/env bash
# What playing costs, side by side with the peers that are installed (Audacious with
# its GTK and its Qt face, qmmp) and with mpg123 as the floor: the CPU seconds of the
# player and of the sound server while SECONDS seconds of an MP3 play, and the
# player's CPU seconds over the same time idle (started without a song). Every
# program runs on a fresh Xvfb display (xvfb-run) with fresh settings, against a
# private PulseAudio server whose only sink is a null sink, RUNS times in turn. The
# song lasts three minutes, of which the first SECONDS are measured. The player shows
# its bar (not the skinned window) and runs its VU meter while it plays. Prints the
# medians and the player's ratios.
#
# usage: bench/player_cpu.sh [BUILD_DIR] [RUNS] [SECONDS]   (defaults: build, 2, 30)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
runs=${2:-2}
seconds=${3:-30}
zelbar=$build/bin/Zelbar
[ -x "$zelbar" ] || { echo "no player at $zelbar; build it first" >&2; exit 1; }

# Bench set-up: the sound server (never needed by the test suite).
if ! command -v pulseaudio >/dev/null || ! command -v pactl >/dev/null; then
    sudo=""; [ "$(id -u)" = 0 ] || sudo=sudo
    $sudo apt-get install -y -qq --no-install-recommends pulseaudio pulseaudio-utils
fi
for tool in xvfb-run sox lame mpg123; do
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
sox -n -r 44100 -c 2 -b 16 "$work/song.wav" synth 180 sine 440 sine 660 gain -6
lame --quiet -b 192 "$work/song.wav" "$song"
rm -f "$work/song.wav"

# The private sound server: a null sink, reached through its own socket.
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --log-target=stderr --log-level=error \
    -L "module-native-protocol-unix socket=$XDG_RUNTIME_DIR/native auth-anonymous=1" \
    -L "module-null-sink sink_name=bench" 2>"$work/pulse.log" &
pulse_pid=$!
export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/native
for _ in $(seq 50); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
done
pactl info >/dev/null 2>&1 || { echo "the private PulseAudio did not start" >&2; cat "$work/pulse.log" >&2; exit 1; }
hz=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Runs PROGRAM ARGS... on a fresh display; after one second measures for SECONDS
# seconds and prints "player_cpu_s server_cpu_s streams".
cat >"$work/measure.sh" <<EOF
#!/usr/bin/env bash
"\$@" >/dev/null 2>&1 &
pid=\$!
sleep 1
ticks() { awk '{print \$14 + \$15}' "/proc/\$1/stat"; }
p0=\$(ticks \$pid); s0=\$(ticks $pulse_pid)
streams=0
for _ in \$(seq $seconds); do
    sleep 1
    n=\$(pactl list short sink-inputs 2>/dev/null | wc -l)
    [ "\$n" -gt "\$streams" ] && streams=\$n
done
p1=\$(ticks \$pid); s1=\$(ticks $pulse_pid)
kill -TERM "\$pid" 2>/dev/null
wait "\$pid" 2>/dev/null || true
awk -v a=\$((p1 - p0)) -v b=\$((s1 - s0)) -v hz=$hz -v st=\$streams \
    'BEGIN {printf "%.2f %.2f %d\n", a / hz, b / hz, st}'
EOF
chmod +x "$work/measure.sh"

run() {
    local home
    home=$(mktemp -d -p "$work")
    # Settings present (no first-run question) that show the bar.
    printf '[Setting]\r\nBackMask=0\r\n' >"$home/Zelbar.cfg"
    HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
        XDG_CACHE_HOME=$home/.cache ZELBAR_HOME=$home QT_QPA_PLATFORM=xcb \
        xvfb-run -a -s "-screen 0 1280x1024x24" "$work/measure.sh" "$@"
}

median() { sort -n | awk '{a[NR]=$1} END {if (NR==0) print "-1"; else if (NR%2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }

names=(zelbar)
commands=("$zelbar|$song")
if command -v audacious >/dev/null; then
    names+=(audacious-gtk audacious-qt)
    commands+=("audacious|$song" "audacious|--qt|$song")
fi
if command -v qmmp >/dev/null; then
    names+=(qmmp)
    commands+=("qmmp|$song")
fi
names+=(mpg123)
commands+=("mpg123|-q|-o|pulse|$song")

declare -A player server idle
for _ in $(seq "$runs"); do
    for i in "${!names[@]}"; do
        IFS='|' read -r -a cmd <<<"${commands[$i]}"
        read -r p s st < <(run "${cmd[@]}")
        [ "$st" -gt 0 ] || echo "warning: ${names[$i]} sent no stream to the sound server" >&2
        player[${names[$i]}]+="$p "
        server[${names[$i]}]+="$s "
    done
done
for i in "${!names[@]}"; do
    [ "${names[$i]}" = mpg123 ] && continue
    IFS='|' read -r -a cmd <<<"${commands[$i]}"
    unset 'cmd[${#cmd[@]}-1]' # the same program without the song
    [ "${#cmd[@]}" -gt 0 ] || continue
    read -r p _ _ < <(run "${cmd[@]}")
    idle[${names[$i]}]=$p
done

printf '%-14s %12s %12s %12s %10s\n' program "player CPU s" "server CPU s" "together" "idle CPU s"
for n in "${names[@]}"; do
    mp=$(printf '%s\n' ${player[$n]} | median)
    ms=$(printf '%s\n' ${server[$n]} | median)
    printf '%-14s %12s %12s %12.2f %10s   (runs: %s/ %s)\n' "$n" "$mp" "$ms" \
        "$(awk -v a="$mp" -v b="$ms" 'BEGIN {print a + b}')" "${idle[$n]:--}" "${player[$n]}" "${server[$n]}"
    eval "mp_${n//-/_}=$mp ms_${n//-/_}=$ms"
done
if [ -n "${mp_audacious_gtk:-}" ]; then
    awk -v a="$mp_zelbar" -v b="$mp_audacious_gtk" \
        'BEGIN {printf "player CPU, zelbar / audacious-gtk: %.2f (goal at most 0.5)\n", (b > 0) ? a / b : -1}'
fi
