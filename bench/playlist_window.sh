#!/usr/bin/env bash
# The playlist window with 10,000 tagged MP3 rows: the in-process load benchmark
# (TForm3::LoadM3U into the real list box, warm cache; goal under 1 s), then the real
# Zelbar started on a program folder whose last playlist "Zelbar.M3U" holds those
# 10,000 files, with its resident memory read once the load has settled (goal under
# 80 MB). Neither qmmp nor audacious is compared when they are not installed.
# Usage: bench/playlist_window.sh [BUILD_DIR] [benchmark arguments...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
shift || true
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELBAR_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target playlist_window_bench Zelbar
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/bin/playlist_window_bench" "$@"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/songs"
sox -n -r 44100 -c 2 "$home/tone.wav" synth 1 sine 440 2>/dev/null
lame --quiet --id3v1-only --tt Song --ta Band -b 128 "$home/tone.wav" "$home/source.mp3"
# One process writes the 10,000 copies and the playlist (perl is part of every Debian).
perl -e '
  my ($home) = @ARGV;
  open(my $in, "<:raw", "$home/source.mp3") or die; local $/; my $mp3 = <$in>;
  open(my $list, ">:raw", "$home/Zelbar.M3U") or die;
  for my $i (0 .. 9999) {
    my $name = sprintf("songs/song%05d.mp3", $i);
    open(my $out, ">:raw", "$home/$name") or die; print $out $mp3; close $out;
    print $list "$name\r\n";
  }' "$home"
# A settings file (so no first-run question) that keeps the player from playing.
printf '[Setting]\r\nAutoPlay=0\r\nBackMask=0\r\n' > "$home/Zelbar.cfg"
cat "$home"/songs/* > /dev/null # warm the page cache

start=$(date +%s.%N)
ZELBAR_HOME="$home" ZELBAR_OUTPUT=test QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} \
  "$build/bin/Zelbar" &
pid=$!
rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0; }
# The load has settled when the resident size stays the same for a second.
last=0 same=0
for _ in $(seq 1 300); do
  sleep 0.2
  now=$(rss)
  if [ "$now" = "$last" ] && [ "$now" != 0 ]; then same=$((same + 1)); else same=0; fi
  last=$now
  [ "$same" -ge 5 ] && break
done
settled=$(date +%s.%N)
echo "Zelbar with 10,000 rows: resident $((last / 1024)) MB (goal under 80 MB)," \
  "settled after $(echo "$settled - $start - 1" | bc) s (start-up included)"
kill -TERM "$pid"
wait "$pid" || true
