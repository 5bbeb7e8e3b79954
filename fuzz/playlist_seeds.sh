#!/usr/bin/env bash
# Seeds for playlist_fuzz in the folder given: the options byte (1 PLS, 2 names
# relative to the current directory, 4 "%D" for the folder, 8 and a count of lines
# times 16: read once more, stopped after that many lines), then the playlist bytes.
# The names are those of the target's fixture, so that mutations start from lines
# that resolve.
set -euo pipefail
out=$1
mkdir -p "$out"
seed() { # name options playlist-bytes-as-printf-escapes
  printf "\\x$(printf %02x "$2")" >"$out/$1"
  printf "$3" >>"$out/$1"
}
seed m3u 0 '#EXTM3U\r\n#EXTINF:12,A\r\na.mp3\r\nsub/d.mp3\r\nmissing.mp3\r\n\r\nhttp://radio.example:8000/live\r\n'
seed marked 0 '\xef\xbb\xbfb c.mp3\nt\tab.mp3\n\xef\xbb\xbf lead.mp3\n=eq.mp3\n'
seed odd 2 'link.mp3\rdangling.mp3\rfolder.mp3\rfifo.mp3\rsub/../a.mp3\r\xff.mp3\rnul\x00.mp3\r'
seed schemes 0 'http://x\nHTTP://\nftp://host/f.mp3\nudp://@239.0.0.1:1234\nhttps://x\nhttp:/x\n'
seed absolute 4 '%%D/a.mp3\r\n%%D//b c.mp3\r\n%%D/sub/d.mp3\r\n/%%D/=eq.mp3\r\n%%D/\xef\xbb\xbf''bom.mp3\r\n'
seed bom 0 '\xef\xbb\xbf\xef\xbb\xbf''bom.mp3\r\n'
seed pls 1 '[playlist]\nFile1=a.mp3\nTitle1=A\nLength1=12\nFile2=http://radio.example/s\nFile3==eq.mp3\nsub/d.mp3\nNumberOfEntries=3\nVersion=2\n'
seed plsdos 5 '\xef\xbb\xbf[playlist]\r\nFile1=%%D/b c.mp3\r\nFile2=\xef\xbb\xbf''bom.mp3\r\nFile3=playlist\r\n'
seed stopped $((0x38)) 'a.mp3\r\nmissing.mp3\rsub/d.mp3\nhttp://x\r\nb c.mp3\n'
seed plsstopped $((0x29)) '[playlist]\r\nFile1=a.mp3\r\nFile2=b c.mp3\r\n'
