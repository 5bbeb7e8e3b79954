#!/usr/bin/env bash
# Seeds for bitmap_fuzz in the folder given: small bitmaps of several depths, made with
# ImageMagick when it is there, and a bare header. A "convert" that is not
# ImageMagick's (a stand-in, GraphicsMagick's) is passed over.
set -euo pipefail
out=$1
mkdir -p "$out"
if convert -version 2>/dev/null | grep -q ImageMagick; then
  convert -size 7x5 xc:red "BMP3:$out/rgb24.bmp"
  convert -size 3x9 gradient: -type Palette -colors 16 "BMP3:$out/palette.bmp"
  convert -size 4x4 xc:blue -type TrueColorAlpha "BMP:$out/argb.bmp"
fi
printf 'BM\x3e\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00\x02\x00\x00\x00\x02\x00\x00\x00\x01\x00\x18\x00\x00\x00\x00\x00\x10\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00' >"$out/header"
# A 16 x 8 run-length-coded 4-bit bitmap whose rows alternate two colours pixel by
# pixel: the picture of the most runs, whose outline the target also computes.
{
  printf 'BM\x98\x00\x00\x00\x00\x00\x00\x00\x76\x00\x00\x00'
  printf '\x28\x00\x00\x00\x10\x00\x00\x00\x08\x00\x00\x00\x01\x00\x04\x00\x02\x00\x00\x00'
  printf '\x22\x00\x00\x00\x13\x0b\x00\x00\x13\x0b\x00\x00\x10\x00\x00\x00\x00\x00\x00\x00'
  printf '\x00\x80\x80\x00\xc0\x40\x20\x00'
  head -c 56 /dev/zero
  for _ in 1 2 3 4 5 6 7 8; do printf '\x10\x01\x00\x00'; done
  printf '\x00\x01'
} >"$out/striped-rle4.bmp"
