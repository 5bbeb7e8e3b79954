#!/usr/bin/env bash
# Seeds for equalizer_fuzz in the folder given: preset files.
set -euo pipefail
out=$1
mkdir -p "$out"
lines() { # values...: each followed by CR LF
  local v
  for v in "$@"; do printf '%s\r\n' "$v"; done
}
printf '0\r\n%.0s' $(seq 24) >"$out/flat"
lines -80 -64 -48 -32 -16 0 16 32 48 64 80 -1 80 64 48 32 16 0 -16 -32 -48 -64 -80 1 >"$out/slopes"
# Every form of integer the conversion takes, and numbers beyond a byte.
lines 200 -200 '$10' '0x7F' '0X80' ' -5' '+3' '-$FF' 2147483647 -2147483648 007 '  0' \
  255 256 -129 '$FFFFFFFF' 1 2 3 4 5 6 7 8 >"$out/forms"
printf '1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n-1\n-2\n-3\n-4\n-5\n-6\n-7\n-8\n-9\n-10\n-11\n-12' >"$out/unix"
{ lines $(seq 1 24); printf 'more\r\nlines\r\n'; } >"$out/longer"
lines $(seq 1 23) >"$out/short"
{ lines $(seq 1 11); printf '12 \r\n'; lines $(seq 13 24); } >"$out/junk"
printf '1\r\r\n2\n\r\n' >"$out/breaks"
