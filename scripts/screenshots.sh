#!/usr/bin/env bash
# Takes screenshots of the player as a new user sees it: the real program on a fresh
# Xvfb display with openbox, fresh settings with the bar (not the skinned window),
# then the playlist and each window the keys open, one picture of the whole screen
# each. Usage: scripts/screenshots.sh OUTDIR [BUILD_DIR]
# Needs xvfb, openbox, imagemagick (import, convert) and xdotool.
set -euo pipefail
out=${1:?usage: scripts/screenshots.sh OUTDIR [BUILD_DIR]}
top=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$top/build}
zelbar=$build/bin/Zelbar
[ -x "$zelbar" ] || { echo "no player at $zelbar; build it first" >&2; exit 1; }
for tool in xvfb-run openbox import convert xdotool sox lame; do
    command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 1; }
done
mkdir -p "$out"
out=$(cd "$out" && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
printf '[Setting]\r\nBackMask=0\r\nNail1=T\r\n' > "$home/Zelbar.cfg"
# A song to play, so that the bar shows its Pause and Stop buttons.
sox -n -r 44100 -c 2 "$home/tone.wav" synth 60 sine 440 vol 0.3
lame --quiet "$home/tone.wav" "$home/tone.mp3"
export SONG=$home/tone.mp3

export ZELBAR_HOME=$home ZELBAR_OUTPUT=test XDG_CONFIG_HOME=$home/.config \
    XDG_DATA_HOME=$home/.local/share QT_QPA_PLATFORM=xcb OUT=$out ZELBAR=$zelbar
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    openbox >/dev/null 2>&1 &
    sleep 1
    "$ZELBAR" >/dev/null 2>&1 &
    player=$!
    sleep 3
    shot() { import -window root "$OUT/$1.png"; }
    # The bar stands at the right edge, 80 pixels wide; a click on its background
    # gives it the keys.
    left=$((1280 - 80))
    key() {
        xdotool mousemove $((left + 30)) 118 click 1
        sleep 0.5
        xdotool key "$1"
        sleep 1
    }
    shot bar
    xdotool mousemove $((left + 49)) 6 click 1   # the playlist button
    sleep 1; shot playlist
    key e; shot equalizer
    # Its Save asks for a name.
    eq=$(xdotool search --onlyvisible --name "^Equalizer$" | head -1)
    eval "$(xdotool getwindowgeometry --shell "$eq")"
    xdotool mousemove $((X + 346)) $((Y + 96)) click 1; sleep 1; shot equalizer-save
    xdotool key Escape; sleep 0.5
    key i; shot fileinfo
    key s; shot statistics
    key p; shot preferences
    for page in 2 3 4 5 6; do
        xdotool key ctrl+Tab; sleep 0.5; shot preferences-$page
    done
    # "Load Mask" on the last page, then the colour dialog of "From.." on the first:
    # each stands clear of the bar, the colour dialog beside the Preferences.
    prefs=$(xdotool search --onlyvisible --name "^Preferences$" | head -1)
    eval "$(xdotool getwindowgeometry --shell "$prefs")"
    xdotool mousemove $((X + 90)) $((Y + 102)) click 1; sleep 1.5; shot load-mask
    xdotool key Escape; sleep 0.5
    xdotool key ctrl+Tab; sleep 0.5
    xdotool mousemove $((X + 86)) $((Y + 168)) click 1; sleep 1.5; shot colour
    xdotool key Escape; sleep 0.5
    xdotool key Escape; sleep 0.5
    # The about box (the Z button of the bar).
    xdotool mousemove $((left + 24)) 360 click 1; sleep 1.5; shot about
    kill $player
    wait $player 2>/dev/null || true
    # Playing a song: the bar shows Pause and Stop.
    "$ZELBAR" "$SONG" >/dev/null 2>&1 &
    player=$!
    sleep 4
    shot playing
    kill $player
    wait $player 2>/dev/null || true
'
# One picture of the whole screen a few seconds after the player starts with the
# settings in place: shot_of_start NAME SECONDS.
shot_of_start() {
    SHOT=$1 WAIT=$2 xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
        openbox >/dev/null 2>&1 &
        sleep 1
        "$ZELBAR" >/dev/null 2>&1 &
        player=$!
        sleep "$WAIT"
        import -window root "$OUT/$SHOT.png"
        kill $player
        wait $player 2>/dev/null || true
    '
}
# The skinned window, as mask mode shows it without a mask.
printf '[Setting]\r\nBackMask=1\r\n' > "$home/Zelbar.cfg"
shot_of_start skinned 3
# The skinned window with a skin as a user draws one: the buttons' glyphs white on
# magenta, which is each image's background (its bottom-left pixel) and is not drawn,
# so that the back picture shows around the symbols.
skin=$home/Masks
mkdir -p "$skin"
convert -size 360x130 xc:'#808000' +antialias -fill '#283c5a' -draw 'roundrectangle 0,0 359,129 24,24' \
    -fill '#3c5a82' -draw 'rectangle 14,80 210,114' "BMP3:$skin/back.bmp"
glyph() {
    local args=() i colour
    for i in 0 1 2 3; do
        colour=white
        [ "$i" = 1 ] && colour='#9090a0'
        args+=(-fill "$colour" -draw "translate $((i * 20)),0 $2")
    done
    convert -size 80x20 xc:magenta +antialias "${args[@]}" "BMP3:$skin/$1.bmp"
}
glyph play 'polygon 6,4 15,10 6,16'
glyph pause 'rectangle 5,4 8,16 rectangle 12,4 15,16'
glyph stop 'rectangle 5,5 15,15'
glyph prev 'polygon 15,4 8,10 15,16 rectangle 4,4 6,16'
glyph next 'polygon 5,4 12,10 5,16 rectangle 14,4 16,16'
glyph open 'polygon 4,12 10,5 16,12 rectangle 4,14 16,16'
{
    printf '[Zelbar Mask]\r\nBackImage=back.bmp\r\nTitleColor=2631720\r\n'
    printf 'PlayBtn=play.bmp\r\nPauseBtn=pause.bmp\r\nStopBtn=stop.bmp\r\n'
    printf 'PrevBtn=prev.bmp\r\nNextBtn=next.bmp\r\nOpenBtn=open.bmp\r\n'
    printf 'Volume-L=222\r\nVolume-T=84\r\nBalance-L=296\r\nBalance-T=84\r\n'
    # Object, width, height, top, left.
    while read -r name w h t l; do
        printf '%s-W=%s\r\n%s-H=%s\r\n%s-T=%s\r\n%s-L=%s\r\n' \
            "${name//_/ }" "$w" "${name//_/ }" "$h" "${name//_/ }" "$t" "${name//_/ }" "$l"
    done <<'OBJECTS'
Song_Title 200 24 18 20
Play_Time 70 24 18 250
Slider 320 19 50 20
Minimize 13 13 6 308
Close 13 11 6 326
Prev_Buttom 22 22 86 20
Play_Buttom 22 22 86 52
Pause_Buttom 22 22 86 84
Stop_Buttom 22 22 86 116
Next_Buttom 22 22 86 148
Open_Buttom 22 22 86 180
OBJECTS
} >"$skin/user.msk"
printf '[Setting]\r\nBackMask=1\r\nMaskUsed=%s\r\nMaskLeft=480\r\nMaskTop=400\r\n' "$skin/user.msk" > "$home/Zelbar.cfg"
shot_of_start skinned-user-glyphs 4
ls "$out"
