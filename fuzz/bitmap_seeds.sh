#!/usr/bin/env bash
# Seeds for bitmap_fuzz in the folder given: small bitmaps of several depths, made with
# ImageMagick when it is there, and a bare header.
set -euo pipefail
out=$1
mkdir -p "$out"
if command -v convert >/dev/null; then
  convert -size 7x5 xc:red "BMP3:$out/rgb24.bmp"
  convert -size 3x9 gradient: -type Palette -colors 16 "BMP3:$out/palette.bmp"
  convert -size 4x4 xc:blue -type TrueColorAlpha "BMP:$out/argb.bmp"
fi
printf 'BM\x3e\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00\x02\x00\x00\x00\x02\x00\x00\x00\x01\x00\x18\x00\x00\x00\x00\x00\x10\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00' >"$out/header"
