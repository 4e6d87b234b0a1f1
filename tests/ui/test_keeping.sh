# test_keeping.sh -- what the ways out keep: Ctrl-C (SIGINT) in play and a display server that
# dies under a walking game come back where the last frame left him; the window names its
# process (_NET_WM_PID, WM_CLIENT_MACHINE), so `xdotool search --pid` finds it
. "$2/tests/ui/lib.sh"
ui_init "$@"
ui_start_xvfb
ui_fixture_dungeon
SAVES=$XDG_STATE_HOME/vesk

where()
{
    local v out=
    for v in x y z heading pitch charge; do out="$out $(ui_trace_value "$v" "$1")"; done
    echo "${out# }"
}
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
ui_check "xdotool search --pid finds the game's window" eval \
    'xdotool search --pid "$UI_GAME_PID" 2>/dev/null | grep -qx "$UI_WIN"'
ui_check "WM_CLIENT_MACHINE is this machine ($(hostname))" eval \
    'xprop -id "$UI_WIN" WM_CLIENT_MACHINE | grep -qF "\"$(hostname)\""'
fresh=$(where 'menu Start')

# --- Ctrl-C in play: kept as SIGTERM keeps it, status 0
walk
kill -INT "$UI_GAME_PID"
ui_wait_exit "$UI_GAME_PID" 15
DISPLAY=$UI_INPUT xdotool keyup w
ui_check "SIGINT: exit status 0 (got $UI_STATUS)" [ "$UI_STATUS" = 0 ]
UI_GAME_PID=
last=$(where ' frame ')
ui_check "he walked ($fresh -> $last)" [ "$last" != "$fresh" ]
start
ui_check "SIGINT in play: back where the last frame left him ($last)" [ "$(where 'menu Start')" = "$last" ]

# --- the display server dies under a walking game: kept, one line, status 1
walk
kill -KILL "$UI_XVFB_PID"
wait "$UI_XVFB_PID" 2>/dev/null
UI_XVFB_PID=
ui_wait_exit "$UI_GAME_PID" 15
ui_check "display lost: exit status 1 (got $UI_STATUS)" [ "$UI_STATUS" = 1 ]
UI_GAME_PID=
ui_check "display lost: one line: $(others)" [ "$(others)" = "vesk: the connection to the display was lost" ]
last=$(where ' frame ')
ui_start_xvfb
start
ui_check "display lost in play: back where the last frame left him ($last)" [ "$(where 'menu Start')" = "$last" ]

ui_finish
