# test_windowkeep.sh -- what the window manager made of the window is kept: F11 under twm
# (no full screen) leaves "Full screen" off in the file, also when the file asked for it
. "$2/tests/ui/lib.sh"
ui_init "$@"
ui_start_xvfb
ui_fixture_dungeon
for tool in twm; do
    command -v "$tool" >/dev/null || { ui_fail "$tool is installed (make deps)"; ui_finish; }
done
SETTINGS="$XDG_CONFIG_HOME/vesk/settings"

# The game at whatever size it comes up with (ui_start_game waits for 800 x 600).
start_any()
{
    UI_GAME_OUT="$UI_TMP/game.out"
    UI_GAME_ERR="$UI_TMP/game.err"
    VESK_TRACE=1 "$UI_BUILD/vesk" "$UI_DUNGEON" >"$UI_GAME_OUT" 2>"$UI_GAME_ERR" &
    UI_GAME_PID=$!
    UI_WIN=$(ui_wait_window "$TITLE" 20) && sleep 1.5
}
quit()
{
    ui_menu 0 2
    ui_wait_exit "$UI_GAME_PID" 10
    [ "$UI_STATUS" = timeout ] && ui_stop_pid "$UI_GAME_PID"
    UI_GAME_PID=
}
setting() { sed -n "s/^$1 //p" "$SETTINGS" 2>/dev/null; }

# --- twm offers no full screen: F11 is asked, nothing happens, and that is what is kept
ui_start_wm twm
VESK_TRACE=1 ui_start_game "$UI_DUNGEON" || { ui_fail "the game starts under twm"; ui_finish; }
sleep 1
ui_check "no settings file written at start" [ ! -e "$SETTINGS" ]
ui_key F11
ui_check "twm, F11: the game reads back full screen off" ui_wait_for 5 eval '[ -n "$(ui_trace_lines "^vesk-trace: fullscreen off")" ]'
ui_check "the window stays 800 x 600" ui_window_is 800 600 "$UI_WIN"
ui_check "and the file keeps full screen off ($(setting fullscreen))" [ "$(setting fullscreen)" = off ]
quit
printf 'fullscreen on\n' >"$SETTINGS"
VESK_TRACE=1 ui_start_game "$UI_DUNGEON" || ui_fail "the game starts with full screen asked"
ui_check "twm, full screen asked by the file: read back as off" ui_wait_for 5 eval '[ "$(setting fullscreen)" = off ]'
quit

ui_finish
