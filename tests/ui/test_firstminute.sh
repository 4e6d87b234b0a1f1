# test_firstminute.sh -- the first minute with keys alone: Help boxes close with Return, Escape
# or their Close button; Return starts the game from the start screen, which says so in the
# menu bar until then; a game taken up from the save opens paused, offers Resume, and Return
# resumes it; after the first start Return in a pause does nothing, as before
. "$2/tests/ui/lib.sh"
ui_init "$@"
ui_start_xvfb
ui_fixture_dungeon
count() { ui_trace_lines "$1" | wc -l; }
helps() { ui_find_window Controls | wc -l; }
# The right end of the menu bar, where the hint stands: more than the bar's one grey? (From
# the screen: a shot of the window alone leaves out the bar placed over the drawing area.)
hint_shown()
{
    local x y w h
    read -r x y w h <<<"$(ui_geometry "$UI_WIN")"
    [ "$(convert "$(ui_shot "$1")" -crop 200x24+$((x + 596))+$((y + 4)) +repage -format %k info:)" -gt 1 ]
}
# Help > Controls, opened with the mouse; waits for its box.
open_help()
{
    ui_menu 2 2
    ui_wait_for 5 eval '[ "$(helps)" = 1 ]'
}

VESK_TRACE=1 ui_start_game "$UI_DUNGEON" || { ui_fail "the game starts"; ui_finish; }
ui_check "a fresh start: the start-up title and Start" eval \
    'ui_title_is "$UI_WIN" "$TITLE" && [ "$(count "menu Start")" = 1 ]'
ui_check "the menu bar says Return starts" hint_shown fresh

# --- Help boxes: each way of closing one, and none of them starts the game
for way in Return Escape KP_Enter Close; do
    ui_check "$way: Help > Controls opens its box" open_help
    box=$(ui_find_window Controls)
    if [ "$way" = Close ]; then
        read -r bx by bw bh <<<"$(ui_geometry "$box")"
        ui_click "$box" $((bw / 2)) $((bh - 18))
    else
        ui_key "$way"
    fi
    ui_check "$way closes it" ui_wait_for 5 eval '[ "$(helps)" = 0 ]'
    ui_check "and the game has not started" eval '[ "$(count " game ")" = 0 ] && ui_title_is "$UI_WIN" "$TITLE"'
    ui_focus "$UI_WIN"
done

# --- Return starts; W walks on level 1
ui_key Return
ui_check "Return starts the game" ui_wait_title "$UI_WIN" "$GAME_TITLE"
x0=$(ui_trace_value x ' frame ')
DISPLAY=$UI_INPUT xdotool keydown w
sleep 0.6
DISPLAY=$UI_INPUT xdotool keyup w
sleep 0.3
x1=$(ui_trace_value x ' frame ')
ui_check "W walks ($x0 -> $x1)" awk -v a="$x0" -v b="$x1" 'BEGIN { exit !(b - a > 0.1) }'

# --- after the first start Return in a pause stays with nothing, and the hint is gone
ui_key Escape
ui_wait_title "$UI_WIN" "$PAUSED_TITLE"
sleep 0.3
ui_check "the pause's bar has no hint" eval '! hint_shown paused'
ui_key Return
sleep 0.5
ui_check "Return in a later pause does nothing" ui_title_is "$UI_WIN" "$PAUSED_TITLE"
ui_menu 0 2
ui_wait_exit "$UI_GAME_PID" 15
ui_check "Quit: exit status 0 (got $UI_STATUS)" [ "$UI_STATUS" = 0 ]
UI_GAME_PID=

# --- taken up from the save: paused, Resume, and Return resumes it where it was
VESK_TRACE=1 ui_start_game "$UI_DUNGEON" || { ui_fail "the game starts again"; ui_finish; }
ui_check "taken up: the paused title and Resume" eval \
    'ui_title_is "$UI_WIN" "$PAUSED_TITLE" && [ "$(count "menu Resume")" = 1 ] && [ "$(count "menu Start")" = 0 ]'
ui_check "the menu bar says Return resumes" hint_shown takenup
ui_key Return
ui_check "Return resumes it" ui_wait_title "$UI_WIN" "$GAME_TITLE"
sleep 0.3
x2=$(ui_trace_value x ' frame ')
ui_check "where it was left ($x1 -> $x2)" awk -v a="$x1" -v b="$x2" 'BEGIN { d = a - b; exit !(d < 0.05 && d > -0.05) }'

ui_check "nothing but trace lines on stderr" eval '[ -z "$(grep -v "^vesk-trace: " "$UI_GAME_ERR")" ]'
ui_finish
