#!/usr/bin/env bash
# Seeds for mpeginfo_fuzz in the folder given: options byte, template length (two
# bytes, big-endian), template, file bytes.
set -euo pipefail
out=$1
mkdir -p "$out"
seed() { # name options template file-bytes-as-printf-escapes
  local len=${#3}
  printf "\\x$(printf %02x "$2")\\x$(printf %02x $((len >> 8)))\\x$(printf %02x $((len & 255)))" >"$out/$1"
  printf '%s' "$3" >>"$out/$1"
  printf "$4" >>"$out/$1"
}
frame=$(printf '\\xff\\xfb\\x90\\x64%.0s' 1)$(printf '\\x00%.0s' $(seq 413))
tag='TAG'$(printf 'Title%.0s' 1)$(printf '\\x00%.0s' $(seq 25))$(printf '\\x00%.0s' $(seq 93))'\x07\x50'
seed plain 0 '' "$frame$frame$frame"
seed tagged 1 '%TITLE,R,8,*%|%GENRE%|%D%|%LC%' "$frame$frame$tag"
seed prefix 1 '%FN% %BR% %SRK% %DF% %65% %%' "\\x00\\xff\\xff\\xfb$frame$frame"
seed mpeg25 0 '%V%%LY%%M%%S%' "\\xff\\xe3\\x18\\x00$(printf '\\x00%.0s' $(seq 140))\\xff\\xe3\\x18\\x00"
seed unclosed 0 'abc%TITLE' "$frame"
seed tiny 0 '%T,C:9%' '\xff\xfb\x90'
if command -v lame >/dev/null && command -v sox >/dev/null; then
  tmp=$(mktemp -d)
  sox -n -r 22050 -c 1 -b 16 "$tmp/t.wav" synth 0.2 sine 440 2>/dev/null
  lame --quiet -b 32 --tt Seed --id3v1-only "$tmp/t.wav" "$tmp/t.mp3"
  { printf '\x00\x00\x08%%VD%%%%FL%%'; cat "$tmp/t.mp3"; } >"$out/lame"
  rm -rf "$tmp"
fi
