#!/usr/bin/env bash
# Seeds for statistics_fuzz in the folder given: statistics files.
set -euo pipefail
out=$1
mkdir -p "$out"
printf 'Song\t2\t/music/Song.mp3\r\nOther\t10\t/music/Other.mp3\r\n' >"$out/plain"
printf 'b\t3\t/b.mp3\na\t10\t/a.mp3\rc\t3\t/c.mp3' >"$out/breaks"
printf 'no tabs\r\n\r\nname\tmany\t/x\r\nbig\t2147483648\t/y\r\nmax\t2147483647\t/z\r\n' >"$out/damaged"
printf 'live\t1\thttp://radio.example/live.mp3\r\n\xff\xfe\xc3\t1\t/\xe9.mp3\r\n' >"$out/bytes"
