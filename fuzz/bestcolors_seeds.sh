#!/usr/bin/env bash
# Seeds for bestcolors_fuzz in the folder given: colour files.
set -euo pipefail
out=$1
mkdir -p "$out"
printf 'Sea\r\n12632064\r\n16777215\r\nFire\r\n255\r\n0\r\n' >"$out/two"
printf 'A\r\n1\r\n2\r\nA\r\n$FF\r\n0x10\r\nB\r\n' >"$out/forms"
printf 'A\n-2147483648\n2147483647\nB\nblue\n' >"$out/unix"
printf 'one\r\n1\r\n2' >"$out/cut"
printf '\r\n\r\n\r\n\r\r\n\n' >"$out/blank"
