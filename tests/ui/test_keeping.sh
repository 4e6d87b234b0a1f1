# test_keeping.sh -- what the ways out keep: Ctrl-C (SIGINT) in play and a display server that
# dies under a walking game come back where the last frame left him; two games on one dungeon:
# the second plays, keeps nothing and says so once, and the first's save stands; the window
# names its process (_NET_WM_PID, WM_CLIENT_MACHINE), so `xdotool search --pid` finds it
. "$2/tests/ui/lib.sh"
ui_init "$@"
B_PID=
trap '[ -n "$B_PID" ] && ui_stop_pid "$B_PID"; ui_cleanup' EXIT
ui_start_xvfb
ui_fixture_dungeon
SAVES=$XDG_STATE_HOME/vesk

others() { grep -av '^vesk-trace: ' "${1:-$UI_GAME_ERR}"; }
the_save() { ls "$SAVES"/*.save 2>/dev/null; }
start() { VESK_TRACE=1 ui_start_game "$UI_DUNGEON" || { ui_fail "the game starts"; ui_finish; }; }
walk()
{
    ui_menu 0 0
    ui_wait_title "$UI_WIN" "$GAME_TITLE"
    DISPLAY=$UI_INPUT xdotool keydown w
    sleep 0.6
}

# --- the window names its process and machine
start
ui_check "xdotool search --pid finds the game's window, and only it" ui_wait_for 5 eval \
    '[ "$(xdotool search --pid "$UI_GAME_PID" 2>/dev/null)" = "$UI_WIN" ]'
ui_check "WM_CLIENT_MACHINE is this machine ($(hostname))" eval \
    'xprop -id "$UI_WIN" WM_CLIENT_MACHINE | grep -qF "\"$(hostname)\""'
fresh=$(ui_trace_where 'menu (Start|Resume)')

# --- Ctrl-C in play: kept as SIGTERM keeps it, status 0
walk
kill -INT "$UI_GAME_PID"
ui_wait_exit "$UI_GAME_PID" 15
DISPLAY=$UI_INPUT xdotool keyup w
ui_check "SIGINT: exit status 0 (got $UI_STATUS)" [ "$UI_STATUS" = 0 ]
UI_GAME_PID=
last=$(ui_trace_where ' frame ')
ui_check "he walked ($fresh -> $last)" [ "$last" != "$fresh" ]
start
ui_check "SIGINT in play: back where the last frame left him ($last)" [ "$(ui_trace_where 'menu (Start|Resume)')" = "$last" ]

# --- the display server dies under a walking game: kept, one line, status 1
walk
kill -KILL "$UI_XVFB_PID"
wait "$UI_XVFB_PID" 2>/dev/null
UI_XVFB_PID=
ui_wait_exit "$UI_GAME_PID" 15
ui_check "display lost: exit status 1 (got $UI_STATUS)" [ "$UI_STATUS" = 1 ]
UI_GAME_PID=
ui_check "display lost: one line: $(others)" [ "$(others)" = "vesk: the connection to the display was lost" ]
last=$(ui_trace_where ' frame ')
ui_start_xvfb
start
ui_check "display lost in play: back where the last frame left him ($last)" [ "$(ui_trace_where 'menu (Start|Resume)')" = "$last" ]

# --- two games on one dungeon: the first walks and pauses (kept), a second starts on it
walk
DISPLAY=$UI_INPUT xdotool keyup w
ui_key Escape
ui_wait_title "$UI_WIN" "$PAUSED_TITLE"
first=$(ui_trace_where ' pause ')
cp "$(the_save)" "$UI_TMP/first.save"
A_PID=$UI_GAME_PID A_WIN=$UI_WIN A_ERR=$UI_GAME_ERR
VESK_TRACE=1 "$UI_BUILD/vesk" "$UI_DUNGEON" >"$UI_TMP/second.out" 2>"$UI_TMP/second.err" &
B_PID=$!
ui_wait_for 20 eval '[ -n "$(xdotool search --pid "$B_PID" 2>/dev/null)" ]' || ui_fail "the second game's window"
UI_WIN=$(xdotool search --pid "$B_PID" 2>/dev/null | head -n 1) UI_GAME_ERR=$UI_TMP/second.err
ui_wait_for 10 ui_window_is 800 600 "$UI_WIN"
ui_focus "$UI_WIN"
ui_check "the second says once that it keeps nothing: $(others)" \
    [ "$(others)" = "vesk: another game on this dungeon is keeping it; this one plays without keeping anything" ]
ui_check "it starts where the first was kept ($first)" [ "$(ui_trace_where 'menu (Start|Resume)')" = "$first" ]
walk
DISPLAY=$UI_INPUT xdotool keyup w
ui_key Escape
ui_wait_title "$UI_WIN" "$PAUSED_TITLE"
ui_check "it plays ($(ui_trace_where ' pause '))" [ "$(ui_trace_where ' pause ')" != "$first" ]
ui_menu 0 2
ui_wait_exit "$B_PID" 15
ui_check "the second quits with status 0 (got $UI_STATUS)" [ "$UI_STATUS" = 0 ]
B_PID=
ui_check "and still that one line" [ "$(others | wc -l)" = 1 ]
ui_check "the first's save stands, byte for byte" cmp -s "$UI_TMP/first.save" "$(the_save)"
UI_WIN=$A_WIN UI_GAME_ERR=$A_ERR
ui_menu 0 2
ui_wait_exit "$A_PID" 15
ui_check "the first quits with status 0 (got $UI_STATUS)" [ "$UI_STATUS" = 0 ]
UI_GAME_PID=
start
ui_check "the next start is where the first left him ($first)" [ "$(ui_trace_where 'menu (Start|Resume)')" = "$first" ]
ui_check "and keeps again: nothing said" [ -z "$(others)" ]
ui_finish
