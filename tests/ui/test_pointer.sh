# test_pointer.sh -- the pointer back at the centre after quick moves, and steering where
# the window centre cannot be reached (window partly off the screen, window shrunk in play)
. "$2/tests/ui/lib.sh"
ui_init "$@"
ui_start_xvfb
ui_fixture_dungeon
VESK_TRACE=1 ui_start_game "$UI_DUNGEON" || { ui_fail "the game starts"; ui_finish; }
heading() { ui_trace_value heading; }
near() { awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN { d = a - b; exit !(d <= t && -d <= t) }'; }
moves_since() { ui_trace_since "$1" ' move ' | wc -l; }

# Turns by DX pixels in steps of STEP, SECS apart; checks the heading follows.
turn_check()
{
    local desc=$1 dx=$2 step=$3 gap=$4 h0 n i
    h0=$(heading)
    n=$((dx / step))
    for ((i = 0; i < n; i++)); do
        xdotool mousemove_relative -- "$step" 0
        sleep "$gap"
    done
    sleep 0.5
    ui_check "$desc: $dx px turn $(awk -v d="$dx" 'BEGIN { print d * 0.15 }') degrees (got $h0 -> $(heading))" \
        near "$(heading)" "$(awk -v h="$h0" -v d="$dx" 'BEGIN { print h + d * 0.15 }')" 0.5
}

# One 5 px move turns once by 0.75 degrees, not again at every warp; then 100 px turns.
steer_check()
{
    local mark h0
    sleep 0.5
    mark=$(ui_trace_mark)
    h0=$(heading)
    xdotool mousemove_relative 5 0
    sleep 1
    ui_check "$1: one 5 px move is a move or two, not a runaway ($(moves_since "$mark") moves)" [ "$(moves_since "$mark")" -le 3 ]
    ui_check "$1: and turns 0.75 degrees (got $h0 -> $(heading))" near "$(heading)" "$(awk -v h="$h0" 'BEGIN { print h + 0.75 }')" 0.2
    turn_check "$1, right" 100 10 0.05
    turn_check "$1, left" -100 -10 0.05
}

# --- quick moves: the server may merge a warp's own motion with the move that follows
# it, which once left the pointer at the window's edge (a few rounds in a hundred)
read -r WX WY WW WH <<<"$(ui_geometry "$UI_WIN")"
CENTRE="$((WX + WW / 2)) $((WY + WH / 2))"
ui_menu 0 0
ui_wait_title "$UI_WIN" "$GAME_TITLE"
sleep 0.5
stuck=0
for ((i = 0; i < 150; i++)); do
    xdotool mousemove_relative -- -7 4 mousemove_relative 2000 2000
    if ! ui_wait_for 2 eval '[ "$(ui_pointer)" = "$CENTRE" ]'; then
        stuck=$((stuck + 1))
        xdotool mousemove_relative -- -5 -5
    fi
done
ui_check "150 quick moves past the edge: the pointer always comes back to the centre (stuck $stuck times)" \
    [ "$stuck" = 0 ]
xdotool key Escape
ui_wait_title "$UI_WIN" "$PAUSED_TITLE"

# --- the window moved so that its centre is off the screen (1024 wide)
xdotool windowmove "$UI_WIN" 640 0
ui_wait_for 5 eval '[ "$(ui_geometry "$UI_WIN" | cut -d" " -f1)" = 640 ]'
ui_check "the window is at x 640, its centre off the screen" [ "$(ui_geometry "$UI_WIN" | cut -d" " -f1)" = 640 ]
ui_menu 0 0
ui_check "Resume there" ui_wait_title "$UI_WIN" "$GAME_TITLE"
steer_check "off the screen"
xdotool key Escape
ui_wait_title "$UI_WIN" "$PAUSED_TITLE"
xdotool windowmove "$UI_WIN" 0 0

# --- shrunk to 300 x 225 in play: the centre taken at Resume is outside the window
ui_menu 0 0
ui_wait_title "$UI_WIN" "$GAME_TITLE"
sleep 0.3
xdotool windowsize "$UI_WIN" 300 225
ui_check "the window shrinks in play" ui_wait_for 5 ui_window_is 300 225 "$UI_WIN"
steer_check "shrunk"
ui_check "still in game mode: only Escape pauses" ui_title_is "$UI_WIN" "$GAME_TITLE"
ui_shot shrunk >/dev/null

xdotool key Escape
ui_check "Escape pauses" ui_wait_title "$UI_WIN" "$PAUSED_TITLE"
ui_check "nothing but trace lines on stderr" eval '[ -z "$(grep -v "^vesk-trace: " "$UI_GAME_ERR")" ]'
ui_finish
