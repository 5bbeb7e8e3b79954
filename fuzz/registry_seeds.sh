#!/usr/bin/env bash
# Seeds for registry_fuzz in the folder given: the length of the operations, the
# operations (their codes are listed in fuzz/registry_fuzz.cpp), then the store bytes.
set -euo pipefail
export LC_ALL=C # lengths in bytes
out=$1
mkdir -p "$out"
ops=$(mktemp)
trap 'rm -f "$ops"' EXIT
byte() { printf "\\x$(printf %02x "$1")" >>"$ops"; }
text() { byte ${#1}; printf '%s' "$1" >>"$ops"; }
seed() { # name store-bytes-as-printf-escapes; the operations are those added since the last seed
  local n
  n=$(wc -c <"$ops")
  [ "$n" -le 255 ]
  { printf "\\x$(printf %02x "$n")"; cat "$ops"; printf "$2"; } >"$out/$1"
  : >"$ops"
}

# The player's own keys: overwrite, delete, add beside them, and the default value.
byte 1; byte 0                                  # open the first section's key
byte 2; text 'Zelbar Param'; text 'C:\x y'
byte 3; text Volume; byte 255; byte 255; byte 255; byte 255
byte $((0x15)); byte 1                          # delete the second value
byte $((0x10)); text '\SOFTWARE\Zelbar\Multi Instance'
byte $((0x24)); text Allow                      # WriteBool true
byte $((7 | 1 << 6))                            # CloseKey, Root = CurrentUser
byte $((0x10)); text 'Software\Zelbar'
byte 2; text ''; text default
seed player '[HKEY_LOCAL_MACHINE\\SOFTWARE\\Zelbar]\r\nZelbar Param=sz:a%%20b\r\n@=sz:\r\nVolume=dword:0000ffff\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Zelbar\\Multi Instance]\r\nAllow=dword:00000000\r\n'

# No store yet: names and texts that the store must escape.
byte $((0x10)); text '\SOFTWARE\Names\'
for name in 'a=b' '[x]' ';c' ' lead' '100%' '@'; do
  byte 2; text "$name"; text "  $name  "
done
byte 2; text $'two\r\nlines'; text $'\t%41\x7f'
byte 5; text '[X]'
byte 6; text '\SOFTWARE'
seed empty ''

# A damaged store: a byte-order mark, names in other letter cases, a second section of
# one name, values of no type, an escaped name, a Latin-1 line, lone CRs, junk.
byte 1; byte 0
byte $((0x12)); byte 1; text again
byte 3; text a; byte 0; byte 0; byte 0; byte 42
byte $((0x16)); byte 2
byte 1; byte 3
byte $((0x13)); byte 0; byte 128; byte 0; byte 0; byte 0
seed damaged '\xef\xbb\xbf[hkey_local_machine\\software\\zelbar]\r\nA=sz:1\r\n%%41=sz:2\r\nB=dword:zz\r\nC=dword:123456789\r\n junk line\r\n=x\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Zelbar]\r\nA=sz:dup\r\n[HKEY_CURRENT_USER\\x]\r\n@=sz:\xe9t\xe9\r\n[HKEY_CLASSES_ROOT]\rv=dword:0000002a\rw = sz: x %%20\r[other]\nq=sz:\n[HKEY_CURRENT_USER\\\\y\\]\nz=sz:unreachable\n'

# Keys below keys: deleting one takes those below it, not one that only begins alike.
byte 1; byte 3
byte 6; text '\a'
byte 1; byte 0
byte $((0x10)); text 'b\c\d'
byte 2; text v; text w
seed nested '[HKEY_LOCAL_MACHINE\\a]\r\nv=sz:1\r\n[HKEY_LOCAL_MACHINE\\a\\b]\r\nv=sz:2\r\n[HKEY_LOCAL_MACHINE\\ab]\r\nv=sz:3\r\n[HKEY_LOCAL_MACHINE]\r\nv=dword:00000003\r\n'
