# test_close.sh -- the window closed as a window manager's close button does: with an
# outcome box open, while paused and in game mode the game ends with status 0
. "$2/tests/ui/lib.sh"
ui_init "$@"
ui_start_xvfb

# A guard one cell from the start walks at the player: an "Uh-oh" box at once.
"$UI_BUILD/vesk-dungeon" build "$UI_SRC/tests/fixtures/caught-src" "$UI_TMP/caught" >"$UI_TMP/build.log" 2>&1 ||
    { cat "$UI_TMP/build.log"; ui_fail "the caught level builds"; ui_finish; }

for when in "an outcome box open" "the game paused" "the game in game mode"; do
    VESK_TRACE=1 ui_start_game "$UI_TMP/caught" || { ui_fail "the game starts"; continue; }
    case $when in
    "an outcome box open")
        ui_menu 0 0
        ui_check "being caught shows the box" eval '[ -n "$(ui_wait_window "Uh-oh" 30)" ]'
        ;;
    "the game in game mode")
        ui_menu 0 0
        ui_wait_title "$UI_WIN" "$GAME_TITLE"
        ;;
    esac
    ui_close "$UI_WIN"
    ui_wait_exit "$UI_GAME_PID" 10
    ui_check "closed with $when: exit status 0 (got $UI_STATUS)" [ "$UI_STATUS" = 0 ]
    [ "$UI_STATUS" = timeout ] && ui_stop_pid "$UI_GAME_PID"
    UI_GAME_PID=
    ui_check "closed with $when: nothing but trace lines on stderr" \
        eval '[ -z "$(grep -v "^vesk-trace: " "$UI_GAME_ERR")" ]'
    grep -v "^vesk-trace: " "$UI_GAME_ERR" | head -n 3
done
ui_finish
