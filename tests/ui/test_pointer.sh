# test_pointer.sh -- steering with the pointer where the window centre cannot be reached
# (window partly off the screen, window shrunk in play) and in fast flicks
. "$2/tests/ui/lib.sh"
ui_init "$@"
ui_start_xvfb
ui_fixture_dungeon
GAME_TITLE="Spaceman Vesk in Escape from Droon (press Escape for pause and game menu)"
PAUSED_TITLE="Spaceman Vesk in Escape from Droon (paused)"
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

# --- a fast flick: 40 motions with no spacing turn by all of them while they stay inside
# the window. A burst that would take the pointer past the window's edge (the centre x 400
# is 399 px from the right edge, 400 from the left) before a warp brings it back is cut
# there: 40 x 15 px turns at least 399 px' worth, at most all 600.
ui_menu 0 0
ui_wait_title "$UI_WIN" "$GAME_TITLE"
sleep 0.3
for row in "9 360 360" "-9 -360 -360" "5 200 200" "-5 -200 -200" "15 399 600" "-15 -400 -600"; do
    read -r step least most <<<"$row"
    h0=$(heading)
    xdotool $(for i in $(seq 40); do echo mousemove_relative -- "$step" 0; done)
    sleep 1
    turned=$(awk -v h="$h0" -v n="$(heading)" 'BEGIN { printf "%.2f", (n - h) / 0.15 }')
    ui_check "a flick of 40 x $step px turns by $least to $most px (got $turned px)" \
        awk -v t="$turned" -v a="$least" -v b="$most" 'BEGIN { if (a > b) { x = a; a = b; b = x }; exit !(t >= a - 1 && t <= b + 1) }'
done

# --- the window moved so that its centre is off the screen (1024 wide)
xdotool key Escape
ui_wait_title "$UI_WIN" "$PAUSED_TITLE"
xdotool windowmove "$UI_WIN" 640 0
ui_wait_for 5 eval '[ "$(ui_geometry "$UI_WIN" | cut -d" " -f1)" = 640 ]'
ui_check "the window is at x 640, its centre off the screen" [ "$(ui_geometry "$UI_WIN" | cut -d" " -f1)" = 640 ]
ui_menu 0 0
ui_check "Resume there" ui_wait_title "$UI_WIN" "$GAME_TITLE"
sleep 0.5
mark=$(ui_trace_mark)
h0=$(heading)
xdotool mousemove_relative 5 0
sleep 1
ui_check "one 5 px move is a move or two, not a runaway ($(moves_since "$mark") moves)" [ "$(moves_since "$mark")" -le 3 ]
ui_check "and turns 0.75 degrees (got $h0 -> $(heading))" near "$(heading)" "$(awk -v h="$h0" 'BEGIN { print h + 0.75 }')" 0.2
turn_check "off the screen, right" 100 10 0.05
turn_check "off the screen, left" -100 -10 0.05
xdotool key Escape
ui_wait_title "$UI_WIN" "$PAUSED_TITLE"
xdotool windowmove "$UI_WIN" 0 0

# --- shrunk to 300 x 225 in play: the centre taken at Resume is outside the window
ui_menu 0 0
ui_wait_title "$UI_WIN" "$GAME_TITLE"
sleep 0.3
xdotool windowsize "$UI_WIN" 300 225
ui_check "the window shrinks in play" ui_wait_for 5 ui_window_is 300 225 "$UI_WIN"
sleep 0.5
mark=$(ui_trace_mark)
h0=$(heading)
xdotool mousemove_relative 5 0
sleep 1
ui_check "shrunk: one 5 px move is not a runaway ($(moves_since "$mark") moves)" [ "$(moves_since "$mark")" -le 3 ]
ui_check "shrunk: and turns 0.75 degrees (got $h0 -> $(heading))" near "$(heading)" "$(awk -v h="$h0" 'BEGIN { print h + 0.75 }')" 0.2
turn_check "shrunk, right" 100 10 0.05
turn_check "shrunk, left" -100 -10 0.05
ui_check "still in game mode: only Escape pauses" ui_title_is "$UI_WIN" "$GAME_TITLE"
ui_shot shrunk >/dev/null

xdotool key Escape
ui_check "Escape pauses" ui_wait_title "$UI_WIN" "$PAUSED_TITLE"
ui_check "nothing but trace lines on stderr" eval '[ -z "$(grep -v "^vesk-trace: " "$UI_GAME_ERR")" ]'
ui_finish
