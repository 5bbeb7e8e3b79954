#!/usr/bin/env bash
# Start-up, close and memory of the player with an empty playlist, beside a blank Qt
# window (the toolkit's floor, bench/blank_window) and the peers that are installed
# (qmmp, Audacious with its GTK and its Qt face), each started the same way: on a
# fresh Xvfb display (xvfb-run). Timed from the start of the process to its first
# window shown, and from the window manager's close request to the end of the
# process; the resident memory is read 3 s after the start.
#
# A desktop session has a session bus: the programs share one of their own here, as
# they would the session's (dbus-daemon, where installed). Without a bus, every
# program's first caption waits for the bus library to try launching one.
#
# Each program is measured twice in a home folder of its own, side by side:
#   first run  the home folder is new: no settings, playlist or cache of an earlier
#              run (the peers make their settings and caches; the player finds an
#              empty Zelbar.cfg, so that its first-run question, which waits for an
#              answer, is not asked);
#   settled    the next start in the same folder, with what the first run wrote when
#              it was closed, as a user starts the program every day.
# Prints the medians of RUNS such pairs of each, in turn, and the player's ratios to
# each of the others.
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
bus_pid=
trap '[ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null; rm -rf "$work"' EXIT
bus=()
if command -v dbus-daemon >/dev/null; then
    bus_pid=$(dbus-daemon --session --fork --print-pid --address="unix:path=$work/bus")
    bus=(DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus")
fi
probe=$work/startup_probe
cc -O2 -o "$probe" "$top/bench/startup_probe.c" -lX11

# One start in the home folder given: prints "startup_ms close_ms rss_kb".
run_in() {
    local home=$1
    shift
    env "${bus[@]}" HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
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
phases=(first settled)

# Keyed "program,phase".
declare -A starts closes rss
for _ in $(seq "$runs"); do
    for i in "${!names[@]}"; do
        IFS='|' read -r -a cmd <<<"${commands[$i]}"
        home=$(mktemp -d -p "$work")
        : > "$home/Zelbar.cfg" # the player's settings present: no first-run question
        for phase in "${phases[@]}"; do
            read -r s c r _ < <(run_in "$home" "${cmd[@]}" 2>/dev/null)
            key=${names[$i]},$phase
            starts[$key]+="$s "
            closes[$key]+="$c "
            rss[$key]+="$r "
        done
        rm -rf "$home"
    done
done

declare -A ms mc mr
for n in "${names[@]}"; do
    for phase in "${phases[@]}"; do
        key=$n,$phase
        ms[$key]=$(printf '%s\n' ${starts[$key]} | median)
        mc[$key]=$(printf '%s\n' ${closes[$key]} | median)
        mr[$key]=$(printf '%s\n' ${rss[$key]} | median)
    done
done

echo "medians of $runs runs; first run: a new home folder; settled: the next start in it"
printf '%-14s %21s %21s %21s\n' "" "start-up ms" "close ms" "memory MB"
printf '%-14s %10s %10s %10s %10s %10s %10s\n' program first settled first settled first settled
for n in "${names[@]}"; do
    printf '%-14s %10.1f %10.1f %10.1f %10.1f %10.1f %10.1f\n' "$n" \
        "${ms[$n,first]}" "${ms[$n,settled]}" "${mc[$n,first]}" "${mc[$n,settled]}" \
        "$(awk -v k="${mr[$n,first]}" 'BEGIN {print k / 1024}')" \
        "$(awk -v k="${mr[$n,settled]}" 'BEGIN {print k / 1024}')"
done
echo "the player's ratios to each, first run and settled start against the same of the other"
printf '%-23s %21s %21s %21s\n' "" "start-up" "close" "memory"
printf '%-23s %10s %10s %10s %10s %10s %10s\n' "" first settled first settled first settled
for n in "${names[@]:1}"; do
    awk -v n="$n" \
        -v s1="${ms[zelbar,first]}" -v t1="${ms[$n,first]}" -v s2="${ms[zelbar,settled]}" -v t2="${ms[$n,settled]}" \
        -v c1="${mc[zelbar,first]}" -v d1="${mc[$n,first]}" -v c2="${mc[zelbar,settled]}" -v d2="${mc[$n,settled]}" \
        -v r1="${mr[zelbar,first]}" -v q1="${mr[$n,first]}" -v r2="${mr[zelbar,settled]}" -v q2="${mr[$n,settled]}" \
        'function ratio(a, b) { return b > 0 ? sprintf("%.2f", a / b) : "-" }
         BEGIN {printf "zelbar / %-14s %10s %10s %10s %10s %10s %10s\n", n,
                ratio(s1, t1), ratio(s2, t2), ratio(c1, d1), ratio(c2, d2), ratio(r1, q1), ratio(r2, q2)}'
done
