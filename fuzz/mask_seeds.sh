#!/usr/bin/env bash
# Seeds for mask_fuzz in the folder given: mask files.
set -euo pipefail
out=$1
mkdir -p "$out"
printf '[Zelbar Mask]\r\n' >"$out/empty"
printf '[Zelbar Mask]\r\nBackImage=back.bmp\r\nBackColor=65280\r\nSliderKind=Horizontal\r\nVUKind=Needle\r\nPlay Buttom-W=23\r\nPlay Buttom-L=$10\r\nAuthor= Somebody \r\nTimeColor=255\r\n' >"$out/some"
printf '; a comment\r\n[other]\r\nk=v\r\n[zelbar mask]\r\nbackcolor=0x0000FF\r\nVUKind=grad vertical\r\n[Zelbar Mask]\r\nAuthor=second\r\n' >"$out/foreign"
