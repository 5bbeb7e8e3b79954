#!/usr/bin/env bash
# Start-up, close and memory of the player with an empty playlist, beside a blank Qt
# window (the toolkit's floor, bench/blank_window) and the peers that are installed
# (qmmp, Audacious with its GTK and its Qt face), each started the same way: on a
# fresh Xvfb display (xvfb-run), with fresh settings. Timed from the start of the
# process to its first window shown, and from the window manager's close request to
# the end of the process; the resident memory is read 3 s after the start. Prints the
# medians of RUNS runs of each, in turn, and the player's ratios to each of the others.
#
# usage: bench/startup.sh [BUILD_DIR] [RUNS]    (defaults: build, 7)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
runs=${2:-7}
zelbar=$build/bin/Zelbar
blank=$build/bin/blank_window
[ -x "$zelbar" ] || { echo "no player at $zelbar; build it first" >&2; exit 1; }
[ -x "$blank" ] || { echo "no blank window at $blank; build the benchmarks first" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is needed (package xvfb)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
probe=$work/startup_probe
cc -O2 -o "$probe" "$top/bench/startup_probe.c" -lX11

# One run: prints "startup_ms close_ms rss_kb". Every run gets its own home folder, so no
# settings, playlist or cache of an earlier run is found.
run_once() {
    local home
    home=$(mktemp -d -p "$work")
    : > "$home/Zelbar.cfg" # settings present: no first-run question, empty playlist
    HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
        XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home ZELBAR_HOME=$home ZELBAR_OUTPUT=test \
        QT_QPA_PLATFORM=xcb \
        xvfb-run -a -s "-screen 0 1280x1024x24" "$probe" 20000 "$@"
}

median() { sort -n | awk '{a[NR]=$1} END {if (NR==0) print "-1"; else if (NR%2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }

names=(zelbar blank)
commands=("$zelbar" "$blank")
command -v qmmp >/dev/null && { names+=(qmmp); commands+=("qmmp"); }
if command -v audacious >/dev/null; then
    names+=(audacious-gtk audacious-qt)
    commands+=("audacious" "audacious|--qt")
fi

declare -A starts closes rss
for _ in $(seq "$runs"); do
    for i in "${!names[@]}"; do
        IFS='|' read -r -a cmd <<<"${commands[$i]}"
        read -r s c r < <(run_once "${cmd[@]}" 2>/dev/null)
        starts[${names[$i]}]+="$s "
        closes[${names[$i]}]+="$c "
        rss[${names[$i]}]+="$r "
    done
done
printf '%-14s %12s %10s %10s\n' program "start-up ms" "close ms" "memory MB"
for n in "${names[@]}"; do
    ms=$(printf '%s\n' ${starts[$n]} | median)
    mc=$(printf '%s\n' ${closes[$n]} | median)
    mr=$(printf '%s\n' ${rss[$n]} | median)
    printf '%-14s %12.1f %10.1f %10.1f\n' "$n" "$ms" "$mc" "$(awk -v k="$mr" 'BEGIN {print k / 1024}')"
    eval "s_${n//-/_}=$ms c_${n//-/_}=$mc r_${n//-/_}=$mr"
done
for n in "${names[@]:1}"; do
    v=${n//-/_}
    awk -v a="$s_zelbar" -v b="$(eval echo "\$s_$v")" -v c="$c_zelbar" -v d="$(eval echo "\$c_$v")" \
        -v e="$r_zelbar" -v f="$(eval echo "\$r_$v")" -v n="$n" \
        'BEGIN {printf "zelbar / %-13s start-up %.2f   close %.2f   memory %.2f\n", n, a / b, c / d, e / f}'
done
