# test_pace.sh -- with the steady pace (the default) Vesk walks as fast in a 320 x 240 window
# as in a 1000 x 700 one, whatever their frame rates: about 2 units/s of wall-clock time
. "$2/tests/ui/lib.sh"
ui_init "$@"
ui_start_xvfb

# A long hall with nothing in it: open ground for two walks along +x.
mkdir -p "$UI_TMP/src/levels"
{
    echo 'title Hall'
    echo 'size 40 4 5'
    echo 'heading 90'
    echo 'layer 0 fill #'
    for layer in 1 2; do
        echo "layer $layer"
        printf '%s\n' '########################################' '#......................................#'
        [ $layer = 1 ] && echo '#@.....................................#' || echo '#......................................#'
        printf '%s\n' '#......................................#' '########################################'
    done
    echo 'layer 3 fill #'
} >"$UI_TMP/src/levels/1-hall.lvl"
"$UI_BUILD/vesk-dungeon" build "$UI_TMP/src" "$UI_TMP/hall" >"$UI_TMP/build.log" 2>&1 ||
    { cat "$UI_TMP/build.log"; ui_fail "the hall builds"; ui_finish; }

VESK_TRACE=1 ui_start_game "$UI_TMP/hall" || { ui_fail "the game starts"; ui_finish; }
MAIN=$(ui_children "$UI_WIN" | head -n 1 | cut -d' ' -f1)
togl_is() { ui_children "$MAIN" | grep -q " 0 0 $1 $2\$"; }
resize()
{
    xdotool windowsize "$UI_WIN" "$1" "$2"
    ui_check "the drawing area follows the window to $1 x $2" ui_wait_for 5 togl_is "$1" "$2"
}
within() { awk -v a="$1" -v lo="$2" -v hi="$3" 'BEGIN { exit !(a >= lo && a <= hi) }'; }

resize 320 240
ui_menu 0 0
ui_check "Start enters game mode" ui_wait_title "$UI_WIN" "$GAME_TITLE"
sleep 0.3
read -r fps1 speed1 <<<"$(ui_walk Up 2)"
sleep 0.5
ui_key Escape
ui_wait_title "$UI_WIN" "$PAUSED_TITLE"
resize 1000 700
ui_key Escape
ui_check "Escape resumes" ui_wait_title "$UI_WIN" "$GAME_TITLE"
sleep 0.3
read -r fps2 speed2 <<<"$(ui_walk Up 2)"
echo "320 x 240: $fps1 frames/s, $speed1 units/s; 1000 x 700: $fps2 frames/s, $speed2 units/s"

ui_check "about 2 units/s in the small window ($speed1 at $fps1 frames/s)" within "$speed1" 1.7 2.3
ui_check "about 2 units/s in the large one ($speed2 at $fps2 frames/s)" within "$speed2" 1.7 2.3
ui_check "the two differ by at most 10%" \
    awk -v a="$speed1" -v b="$speed2" 'BEGIN { d = a - b; m = a > b ? a : b; exit !(d <= 0.1 * m && -d <= 0.1 * m) }'
ui_check "nothing but trace lines on stderr" eval '[ -z "$(grep -v "^vesk-trace: " "$UI_GAME_ERR")" ]'
ui_finish
