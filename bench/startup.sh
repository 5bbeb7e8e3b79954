#!/usr/bin/env bash
# Start-up and close times of the player with an empty playlist, beside qmmp and
# audacious when they are installed, each started the same way: on a fresh Xvfb
# display (xvfb-run), with fresh settings, timed from the start of the process to its
# first window shown and from SIGTERM to the end of the process. Prints the median of
# RUNS runs of each and the player's ratios to the peers.
#
# usage: bench/startup.sh [BUILD_DIR] [RUNS]    (defaults: build, 7)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
runs=${2:-7}
zelbar=$build/bin/Zelbar
[ -x "$zelbar" ] || { echo "no player at $zelbar; build it first" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is needed (package xvfb)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
probe=$work/startup_probe
cc -O2 -o "$probe" "$top/bench/startup_probe.c" -lX11

# One run: prints "startup_ms close_ms". Every run gets its own home folder, so no
# settings, playlist or cache of an earlier run is found.
run_once() {
    local home
    home=$(mktemp -d -p "$work")
    : > "$home/Zelbar.cfg" # settings present: no first-run question, empty playlist
    HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
        XDG_CACHE_HOME=$home/.cache ZELBAR_HOME=$home ZELBAR_OUTPUT=test \
        QT_QPA_PLATFORM=xcb \
        xvfb-run -a -s "-screen 0 1280x1024x24" "$probe" 20000 "$@"
}

median() { sort -n | awk '{a[NR]=$1} END {if (NR==0) print "-1"; else if (NR%2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }

measure() {
    local name=$1
    shift
    local starts=() closes=()
    for _ in $(seq "$runs"); do
        read -r s c < <(run_once "$@")
        starts+=("$s")
        closes+=("$c")
    done
    local ms mc
    ms=$(printf '%s\n' "${starts[@]}" | median)
    mc=$(printf '%s\n' "${closes[@]}" | median)
    printf '%-10s start-up %8.1f ms   close %8.1f ms\n' "$name" "$ms" "$mc"
    eval "start_$name=$ms close_$name=$mc"
}

measure zelbar "$zelbar"
for peer in qmmp audacious; do
    if command -v "$peer" >/dev/null; then
        measure "$peer" "$peer"
        ratio_s=$(awk -v a="$start_zelbar" -v b="$(eval echo "\$start_$peer")" 'BEGIN {printf "%.2f", (b > 0) ? a / b : -1}')
        ratio_c=$(awk -v a="$close_zelbar" -v b="$(eval echo "\$close_$peer")" 'BEGIN {printf "%.2f", (b > 0) ? a / b : -1}')
        printf '%-10s ratio zelbar/%s: start-up %s, close %s\n' "" "$peer" "$ratio_s" "$ratio_c"
    else
        printf '%-10s peer not installed\n' "$peer"
    fi
done
