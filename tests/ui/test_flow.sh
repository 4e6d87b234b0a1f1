# test_flow.sh -- from the first level's teleporter to playing the second with keys alone:
# the outcome box takes the keys and stands over the new level, Escape resumes from pause;
# at the very start Escape does nothing, and a held Escape switches once
. "$2/tests/ui/lib.sh"
ui_init "$@"
ui_start_xvfb
ui_fixture_dungeon
VESK_TRACE=1 ui_start_game "$UI_DUNGEON" || { ui_fail "the game starts"; ui_finish; }
BOX="You're getting there!"
count() { ui_trace_lines "$1" | wc -l; }
near() { awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN { d = a - b; exit !(d <= t && -d <= t) }'; }
centre() { ui_geometry "$1" | awk '{ printf "%d %d\n", $1 + $3 / 2, $2 + $4 / 2 }'; }
differing() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
# The lower third of the game window, below where the box stands.
lower() { convert "$1" -crop 800x180+0+410 +repage "$UI_SHOTS/$2.png"; echo "$UI_SHOTS/$2.png"; }

# --- at the very start there is no game to resume: Escape leaves the menu with "Start"
ui_key Escape
sleep 0.5
ui_check "Escape before Start does nothing" eval \
    '[ "$(count " game ")" = 0 ] && ui_title_is "$UI_WIN" "$TITLE"'

# --- the corridor: walking forward takes the nine charges and ends on the teleporter;
# Return held all the way (a key held since play, as Space to jump could be) repeats
# into the box, which must not close it unread
ui_menu 0 0
ui_check "Start enters game mode" ui_wait_title "$UI_WIN" "$GAME_TITLE"
xdotool keydown Up keydown Return
box=$(ui_wait_window "$BOX" 30)
sleep 1
ui_check "the teleporter shows '$BOX', and Return held since does not close it" \
    eval '[ -n "$box" ] && [ -n "$(ui_find_window "$BOX")" ]'
xdotool keyup Return keyup Up
[ -n "$box" ] || ui_finish
sleep 0.3
ui_check "the game is paused behind it" ui_title_is "$UI_WIN" "$PAUSED_TITLE"
focus=$("$UI_XPROBE" focus)
ui_check "the box has the keyboard focus (focus $focus, box $box)" eval \
    '[ "$focus" = "$box" ] || ui_children "$box" | grep -q "^$focus "'
read -r bx by <<<"$(centre "$box")"
read -r gx gy <<<"$(centre "$UI_WIN")"
ui_check "the box is centred over the game window (box $bx $by, window $gx $gy)" \
    eval 'near "$bx" "$gx" 2 && near "$by" "$gy" 2'
ui_check "the box is transient to the game window" eval \
    'xprop -id "$box" WM_TRANSIENT_FOR | grep -q "$(printf "0x%x" "$UI_WIN")\$"'
behind=$(lower "$(ui_shot behind-box "$UI_WIN")" behind-lower)

# --- one key closes it, the next resumes: level 2 from its start
ui_key Return
ui_check "Return closes the box" ui_wait_for 5 eval '[ -z "$(ui_find_window "$BOX")" ]'
ui_check "and the game stays paused with Resume" eval \
    'ui_title_is "$UI_WIN" "$PAUSED_TITLE" && [ "$(count "menu Resume")" -ge 1 ]'
sleep 0.3
after=$(lower "$(ui_shot after-box "$UI_WIN")" after-lower)
ui_check "the frame behind the box was already the second level's ($(differing "$behind" "$after") pixels differ)" \
    [ "$(differing "$behind" "$after")" = 0 ]
ui_key Escape
ui_check "Escape resumes" ui_wait_title "$UI_WIN" "$GAME_TITLE"
sleep 0.3
ui_check "at the second level's start (x $(ui_trace_value x ' frame '), z $(ui_trace_value z ' frame '))" eval \
    'near "$(ui_trace_value x " frame ")" 1.5 0.01 && near "$(ui_trace_value z " frame ")" 1.5 0.01'
xdotool keydown Right
sleep 0.5
xdotool keyup Right
sleep 0.3
ui_check "and playing it: Right steps on (z $(ui_trace_value z ' frame '))" \
    eval '! near "$(ui_trace_value z " frame ")" 1.5 0.1'

# --- Escape there and back, and a held Escape switches only once
ui_key Escape
ui_check "Escape pauses" ui_wait_title "$UI_WIN" "$PAUSED_TITLE"
ui_key Escape
ui_check "Escape resumes again" ui_wait_title "$UI_WIN" "$GAME_TITLE"
pauses=$(count " pause ")
xdotool keydown Escape
sleep 1.5
xdotool keyup Escape
sleep 0.3
ui_check "Escape held 1.5 s (repeating) pauses once ($(($(count " pause ") - pauses)) pauses)" \
    eval '[ "$(count " pause ")" = $((pauses + 1)) ] && ui_title_is "$UI_WIN" "$PAUSED_TITLE"'

ui_menu 0 2
ui_wait_exit "$UI_GAME_PID" 10
ui_check "Quit exits with status 0 (got $UI_STATUS)" [ "$UI_STATUS" = 0 ]
UI_GAME_PID=
ui_check "nothing but trace lines on stderr" eval '[ -z "$(grep -v "^vesk-trace: " "$UI_GAME_ERR")" ]'
ui_finish
