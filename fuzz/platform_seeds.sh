#!/usr/bin/env bash
# Seeds for platform_fuzz in the folder given: section, key and value (each a length
# byte and the text), then the file bytes.
set -euo pipefail
out=$1
mkdir -p "$out"
seed() { # name section key value file-bytes-as-printf-escapes
  : >"$out/$1"
  for text in "$2" "$3" "$4"; do
    printf "\\x$(printf %02x ${#text})" >>"$out/$1"
    printf '%s' "$text" >>"$out/$1"
  done
  printf "$5" >>"$out/$1"
}
seed settings Setting Loop 1 '[Setting]\r\nBackMask=1\r\nLoop=0\r\n\r\n[This Program]\r\nBy=Dorin Kasvel\r\n'
seed mask 'Zelbar Mask' BackColor '$0000FF' '[zelbar mask]\r\nBackColor=0x0000FF\r\nAuthor=  x  \r\n'
seed registry 'HKEY_LOCAL_MACHINE\SOFTWARE\Zelbar' 'Zelbar Param' 'sz:a%20b' '[HKEY_LOCAL_MACHINE\\SOFTWARE\\Zelbar\\Multi Instance]\r\nAllow=dword:00000000\r\n'
seed damaged S K '-$FF' '\x00\xff[S\r[S]\rK=12abc\r;K=2\r'
