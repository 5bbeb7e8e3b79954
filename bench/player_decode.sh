#!/usr/bin/env bash
# The whole player decoding to a WAV file, against "mpg123 -w" on the same file in the
# same run: a 3-second song (what start-up and exit cost around one song) and a
# 10-minute one (what decoding costs). The player starts with the song on its command
# line and ZELBAR_OUTPUT=wav:FILE on a fresh Xvfb display; once the file holds as many
# bytes as mpg123's, the player is closed (SIGTERM, its graceful close). CPU seconds
# (user + system) of the player's process, the best of RUNS runs. For scale, the CPU
# seconds of the toolkit's floor are printed too: the blank Qt window
# (bench/blank_window) started, shown and closed the same way.
#
# Each is measured twice in a home folder of its own, side by side:
#   first run  the home folder is new: the player's settings hold only Loop, which is
#              off (the stored settings' defaults for the rest), and there is no
#              playlist, statistics or cache of an earlier run;
#   settled    the next start in the same folder, with the settings, playlist and
#              statistics the first run wrote at its close, as a user starts the
#              player every day.
#
# usage: bench/player_decode.sh [BUILD_DIR] [RUNS]    (defaults: build, 3)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
runs=${2:-3}
zelbar=$build/bin/Zelbar
[ -x "$zelbar" ] || { echo "no player at $zelbar; build it first" >&2; exit 1; }
for tool in xvfb-run sox lame mpg123; do
    command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpu_time=$work/cpu_time
cc -O2 -o "$cpu_time" "$top/bench/cpu_time.c"
sox -n -r 44100 -c 2 -b 16 "$work/short.wav" synth 3 sine 440 gain -6
sox -n -r 44100 -c 2 -b 16 "$work/long.wav" synth 600 pinknoise vol 0.3
lame --quiet -b 192 "$work/short.wav" "$work/short.mp3"
lame --quiet -b 192 "$work/long.wav" "$work/long.mp3"
rm -f "$work/short.wav" "$work/long.wav"

# Runs the player on SONG to OUT until OUT is BYTES long; prints its CPU seconds.
cat >"$work/player.sh" <<'EOF'
#!/usr/bin/env bash
cpu_time=$1 zelbar=$2 song=$3 out=$4 bytes=$5 times=$6
ZELBAR_OUTPUT="wav:$out" "$cpu_time" "$zelbar" "$song" >/dev/null 2>"$times" &
pid=$!
for _ in $(seq 60000); do
    [ -f "$out" ] && [ "$(stat -c %s "$out")" -ge "$bytes" ] && break
    sleep 0.01
done
pkill -TERM -P "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
EOF
chmod +x "$work/player.sh"

cpu_of() { tail -1 "$1"; }
best() { sort -n | head -1; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# The blank window in HOME: prints its CPU seconds.
floor_in() {
    HOME=$1 XDG_RUNTIME_DIR=$1 QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
        bash -c '"$1" "$2" 2>"$3" & sleep 1; pkill -TERM -P $!; wait' _ \
        "$cpu_time" "$build/bin/blank_window" "$work/t"
    cpu_of "$work/t"
}

# The player on SONG in HOME until its WAV file is BYTES long: prints its CPU seconds.
player_in() {
    local home=$1 song=$2 bytes=$3
    HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
        XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home ZELBAR_HOME=$home QT_QPA_PLATFORM=xcb \
        xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$work/player.sh" "$cpu_time" "$zelbar" "$song" "$work/zelbar.wav" "$bytes" "$work/t"
    if ! cmp -s <(tail -c +45 "$work/zelbar.wav") <(tail -c +45 "$work/mpg123.wav"); then
        echo "   the player's WAV file differs from mpg123's" >&2
    fi
    rm -f "$work/zelbar.wav"
    cpu_of "$work/t"
}

echo "best of $runs runs; first run: a new home folder; settled: the next start in it"
floor_first=() floor_settled=()
for _ in $(seq "$runs"); do
    home=$(mktemp -d -p "$work")
    floor_first+=("$(floor_in "$home")")
    floor_settled+=("$(floor_in "$home")")
    rm -rf "$home"
done
printf 'blank Qt window shown and closed: first run %ss   settled %ss   (runs: %s / %s)\n' \
    "$(printf '%s\n' "${floor_first[@]}" | best)" "$(printf '%s\n' "${floor_settled[@]}" | best)" \
    "${floor_first[*]}" "${floor_settled[*]}"

for name in short long; do
    song=$work/$name.mp3
    peer=() first=() settled=()
    for _ in $(seq "$runs"); do
        "$cpu_time" mpg123 -q -w "$work/mpg123.wav" "$song" 2>"$work/t"
        peer+=("$(cpu_of "$work/t")")
        bytes=$(stat -c %s "$work/mpg123.wav")
        home=$(mktemp -d -p "$work")
        # Loop off: the song is played once and the file ends with it.
        printf '[Setting]\r\nLoop=0\r\n' >"$home/Zelbar.cfg"
        first+=("$(player_in "$home" "$song" "$bytes")")
        settled+=("$(player_in "$home" "$song" "$bytes")")
        rm -rf "$home"
    done
    p=$(printf '%s\n' "${peer[@]}" | best)
    f=$(printf '%s\n' "${first[@]}" | best)
    t=$(printf '%s\n' "${settled[@]}" | best)
    printf '%-6s song: mpg123 -w %ss   player first run %ss (ratio %s)   settled %ss (ratio %s)\n' \
        "$name" "$p" "$f" "$(ratio "$f" "$p")" "$t" "$(ratio "$t" "$p")"
    printf '       runs: mpg123 %s   first run %s   settled %s\n' "${peer[*]}" "${first[*]}" "${settled[*]}"
done
