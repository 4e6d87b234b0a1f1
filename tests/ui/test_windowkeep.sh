# test_windowkeep.sh -- what the window manager made of the window is kept: F11 under twm
# (no full screen) leaves "Full screen" off in the file, also when the file asked for it;
# the window's size and place, moved and resized, come back after a restart under twm and
# openbox, and a place off the screen is not used
. "$2/tests/ui/lib.sh"
ui_init "$@"
ui_start_xvfb
ui_fixture_dungeon
for tool in twm openbox; do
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

# --- size and place kept across a restart, under each manager
for wm in twm openbox; do
    ui_stop_pid "$UI_WM_PID"
    ui_start_wm "$wm" || { ui_fail "$wm starts"; continue; }
    rm -f "$SETTINGS"
    start_any || { ui_fail "$wm: the game starts"; continue; }
    xdotool windowsize "$UI_WIN" 640 480
    ui_wait_for 5 ui_window_is 640 480 "$UI_WIN"
    xdotool windowmove "$UI_WIN" 150 90
    sleep 1.5
    was=$(ui_geometry "$UI_WIN")
    ui_check "$wm: moved and resized, the window is kept ($(setting window))" eval '[ -n "$(setting window)" ]'
    quit
    start_any || { ui_fail "$wm: the game starts again"; continue; }
    ui_check "$wm: after a restart the window is where and as big as it was ($was): $(ui_geometry "$UI_WIN")" \
        [ "$(ui_geometry "$UI_WIN")" = "$was" ]
    # And again: what came back is not taken for a move of the player's.
    kept=$(setting window)
    quit
    start_any
    ui_check "$wm: the same after a second restart" [ "$(ui_geometry "$UI_WIN")" = "$was" ]
    ui_check "$wm: the file unchanged ($kept)" [ "$(setting window)" = "$kept" ]
    quit
done

# --- a place the screen no longer has: the size is kept, the window comes up on the screen
printf 'window 640x480+5000+4000\n' >"$SETTINGS"
start_any || ui_fail "the game starts with a place off the screen"
read -r x y w h <<<"$(ui_geometry "$UI_WIN")"
ui_check "off the screen asked: 640 x 480 on the 1024 x 768 screen ($x $y $w $h)" \
    eval '[ "$w $h" = "640 480" ] && [ "$x" -ge 0 ] && [ $((x + w)) -le 1024 ] && [ "$y" -ge 0 ] && [ $((y + h)) -le 768 ]'
ui_check "nothing but trace lines on stderr" eval '[ -z "$(grep -v "^vesk-trace: " "$UI_GAME_ERR")" ]'
quit
ui_finish
