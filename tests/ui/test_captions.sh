# test_captions.sh -- captions on screen: Vesk faces a wall, a guard is heard to his left
# through a wall, he shoots. With captions on (and the sound off: captions need no sound
# device) the captions' white letters are in the 3D view just above the charge bar; later,
# with only the guard's caption left, the frame differs from the same frame with captions off
# only in the captions' band; a pause hides them: the paused frame is the frame without them
. "$2/tests/ui/lib.sh"
ui_init "$@"
ui_start_xvfb

ui_level heard <<'LEVEL'
size 7 4 5
heading 0
layer 0 fill #
layer 1
#######
#######
#v#.@.#
#######
#######
layer 2 fill #
layer 3 fill #
LEVEL
SETTINGS="$XDG_CONFIG_HOME/vesk/settings"
mkdir -p "$(dirname "$SETTINGS")"

# The window is 800 x 600: the status strips are B = 40 wide, the charge bar the bottom 40
# rows, the chances the right 40 columns. The captions' band: the bottom 3 B of the view.
W=800 H=600 B=40
crop() { convert "$1" -crop "$2" +repage "$3"; }
differing() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
# Pixels of PNG within GEOMETRY whose three channels are all above 200: the letters.
white() { convert "$1" -crop "$2" +repage -colorspace gray -threshold 78% -format '%[fx:round(mean*w*h)]' info:; }
# The same frame twice: the wall in front is back, the shot's caption gone, only the
# guard's left; then paused.
play() # NAME: settings on stdin
{
    cat >"$SETTINGS"
    VESK_TRACE=1 ui_start_game "$UI_TMP/heard" || { ui_fail "the game starts ($1)"; ui_finish; }
    ui_menu 0 0
    ui_wait_title "$UI_WIN" "$GAME_TITLE"
    sleep 1.0
    xdotool click 1
    sleep 0.4
    ui_shot "$1-shot" "$UI_WIN" >/dev/null
    sleep 9.0
    ui_shot "$1-later" "$UI_WIN" >/dev/null
    ui_key Escape
    ui_wait_title "$UI_WIN" "$PAUSED_TITLE"
    sleep 0.5
    ui_shot "$1-paused" "$UI_WIN" >/dev/null
    ui_menu 0 2
    ui_wait_exit "$UI_GAME_PID" 10
    UI_GAME_PID=
    cp "$UI_GAME_ERR" "$UI_TMP/$1.err"
}
printf 'sound off\ncaptions on\n' | play on
printf 'captions off\n' | play off
s=$UI_SHOTS
band="$((W - B))x$((3 * B))+0+$((H - 4 * B))"  # the view's bottom 3 B
above="$((W - B))x$((H - 4 * B))+0+0"          # the view above the band
bar="${W}x$B+0+$((H - B))"                     # the charge bar's strip
strip="${B}x$((H - B))+$((W - B))+0"           # the chances' strip

captions() { grep '^vesk-trace: caption ' "$UI_TMP/$1.err" | sed 's/^vesk-trace: caption //; s/ heading=.*//'; }
echo "captions on:"; captions on
ui_check "with the sound off the captions came: the shot" grep -qx '\[shot\]' <(captions on)
ui_check "and the guard, left, through a wall" grep -qx '\[guard, left, through a wall\]' <(captions on)
ui_check "and the wall coming back ahead, near" grep -qx '\[matter swings back, ahead, near\]' <(captions on)
ui_check "with captions off none" [ -z "$(captions off)" ]

echo "white pixels just after the shot: band $(white "$s/on-shot.png" "$band"), above it $(white "$s/on-shot.png" "$above")"
ui_check "captions on: letters in the band above the bar" [ "$(white "$s/on-shot.png" "$band")" -gt 300 ]
ui_check "captions off: none there" [ "$(white "$s/off-shot.png" "$band")" -lt 20 ]

for f in on-later off-later on-paused off-paused; do
    crop "$s/$f.png" "$band" "$UI_TMP/$f-band.png"
    crop "$s/$f.png" "$above" "$UI_TMP/$f-above.png"
    crop "$s/$f.png" "$bar" "$UI_TMP/$f-bar.png"
    crop "$s/$f.png" "$strip" "$UI_TMP/$f-strip.png"
    # Below the pause menu bar (32 rows) for the paused frames.
    crop "$s/$f.png" "${W}x$((H - 32))+0+32" "$UI_TMP/$f-low.png"
done
t=$UI_TMP
ui_check "the guard's caption stays: the band differs ($(differing "$t/on-later-band.png" "$t/off-later-band.png") pixels)" \
    [ "$(differing "$t/on-later-band.png" "$t/off-later-band.png")" -gt 300 ]
ui_check "above the band the frames are the same ($(differing "$t/on-later-above.png" "$t/off-later-above.png") differ)" \
    [ "$(differing "$t/on-later-above.png" "$t/off-later-above.png")" = 0 ]
ui_check "and the charge bar ($(differing "$t/on-later-bar.png" "$t/off-later-bar.png") differ)" \
    [ "$(differing "$t/on-later-bar.png" "$t/off-later-bar.png")" = 0 ]
ui_check "and the chances ($(differing "$t/on-later-strip.png" "$t/off-later-strip.png") differ)" \
    [ "$(differing "$t/on-later-strip.png" "$t/off-later-strip.png")" = 0 ]
ui_check "paused, no captions: the frame of captions off, to the pixel ($(differing "$t/on-paused-low.png" "$t/off-paused-low.png") differ)" \
    [ "$(differing "$t/on-paused-low.png" "$t/off-paused-low.png")" = 0 ]
ui_check "captions off, playing and paused the same frame ($(differing "$t/off-later-low.png" "$t/off-paused-low.png") differ)" \
    [ "$(differing "$t/off-later-low.png" "$t/off-paused-low.png")" = 0 ]

# Stereo: the captions are drawn once, after both eyes, white among the red and blue.
printf 'stereo on\nsound off\ncaptions on\n' | play stereo
echo "stereo: white pixels in the band $(white "$s/stereo-shot.png" "$band")"
ui_check "in stereo the letters are white" [ "$(white "$s/stereo-shot.png" "$band")" -gt 300 ]
ui_check "and nothing white above the band" [ "$(white "$s/stereo-shot.png" "$above")" = 0 ]
ui_finish
