#!/usr/bin/env bash
# Takes screenshots of the skin editor as a user sees it: the real program on a fresh
# Xvfb display with openbox, driven with the pointer and the keys. A large back picture
# (800 x 600) opened from the command line, the Save Skin dialog and its Save As
# dialog over the layout window (also after a click on the layout window), a small
# back picture (150 x 100) chosen with the open dialog in a fresh editor, and the test
# window of the large mask.
# Usage: scripts/editor-screenshots.sh OUTDIR [BUILD_DIR]
# Needs xvfb, openbox, imagemagick (convert, import), xdotool and xwininfo.
set -euo pipefail
out=${1:?usage: scripts/editor-screenshots.sh OUTDIR [BUILD_DIR]}
top=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$top/build}
editor=$build/bin/ZelbarDrapel
[ -x "$editor" ] || { echo "no editor at $editor; build it first" >&2; exit 1; }
for tool in xvfb-run openbox import convert xdotool xwininfo; do
    command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 1; }
done
mkdir -p "$out"
out=$(cd "$out" && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/Masks"
# Two back pictures: the large one in four colours, the small one with a black corner.
convert -size 800x600 xc:'#336699' -fill '#cc8844' -draw 'rectangle 0,0 399,299' \
    -fill '#44aa66' -draw 'rectangle 400,300 799,599' BMP3:"$home/Masks/large.bmp"
convert -size 150x100 xc:'#5577aa' -fill black -draw 'rectangle 0,0 9,9' BMP3:"$home/Masks/small.bmp"
printf '[Zelbar Mask]\r\nBackImage=large.bmp\r\nAuthor=%s\r\n' "$(printf 'A%.0s' $(seq 300))" \
    > "$home/Masks/large.msk"

export ZELBAR_HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
    QT_QPA_PLATFORM=xcb OUT=$out EDITOR_PROGRAM=$editor MASKS=$home/Masks
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    openbox >/dev/null 2>&1 &
    sleep 1
    shot() { import -window root "$OUT/$1.png"; }
    # The upper-left corner of the first visible window of that name: "X Y".
    at() {
        local id
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
        xwininfo -id "$id" | awk "/Absolute upper-left X/ {x=\$NF} /Absolute upper-left Y/ {y=\$NF} END {print x, y}"
    }
    # Files menu item n (1 Load Mask, 2 Save Mask, 3 Test Mask) of the main window.
    menu() {
        read -r mx my < <(at "Zelbar Drapel")
        xdotool mousemove $((mx + 22)) $((my + 33)) click 1
        sleep 0.5
        for _ in $(seq "$1"); do xdotool key Down; done
        xdotool key Return
        sleep 1
    }
    "$EDITOR_PROGRAM" "$MASKS/large.msk" >/dev/null 2>&1 &
    editor=$!
    sleep 3
    shot layout-large
    # The layout window stands beside the main window: drag it by its picture to the
    # lower right, so that the dialogs shown next stand over it.
    read -r lx ly < <(at Zelbar)
    xdotool mousemove $((lx + 300)) $((ly + 300)) mousedown 1
    for step in 1 2 3 4 5; do xdotool mousemove $((lx + 300 + step * 40)) $((ly + 300 + step * 40)); sleep 0.1; done
    xdotool mouseup 1
    sleep 0.5
    menu 2
    shot save-skin
    read -r sx sy < <(at "Save Skin")
    xdotool mousemove $((sx + 120)) $((sy + 130)) click 1   # Save
    sleep 1.5
    shot save-as
    # A click on the layout window while the Save As dialog is open.
    xdotool mousemove $((lx + 700)) $((ly + 500)) click 1
    sleep 0.7
    shot save-as-after-click
    xdotool key Escape
    sleep 0.5
    xdotool mousemove $((sx + 275)) $((sy + 130)) click 1   # Cancel
    sleep 0.5
    kill $editor
    wait $editor 2>/dev/null || true
    # A fresh editor: Load Back Image with the small picture, through the open dialog.
    "$EDITOR_PROGRAM" >/dev/null 2>&1 &
    editor=$!
    sleep 3
    read -r mx my < <(at "Zelbar Drapel")
    xdotool mousemove $((mx + 72)) $((my + 64)) click 1
    sleep 1.5
    xdotool type --delay 20 "$MASKS/small.bmp"
    xdotool key Return
    sleep 1.5
    shot layout-small
    # Test Mask with the large mask: the test window, centred, over the layout window.
    menu 3
    xdotool type --delay 20 "$MASKS/large.msk"
    xdotool key Return
    sleep 1.5
    shot test-large
    kill $editor
    wait $editor 2>/dev/null || true
'
ls "$out"
