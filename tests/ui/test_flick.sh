# test_flick.sh -- fast flicks of the pointer in game mode turn the whole distance moved,
# also past the window's edge; nothing turns while paused; without raw motion the pointer
# still steers
. "$2/tests/ui/lib.sh"
ui_init "$@"
ui_start_xvfb
ui_fixture_dungeon
heading() { ui_trace_value heading; }
# Pixels turned since heading H0 (0.15 degrees a pixel).
turned() { awk -v h="$1" -v n="$(heading)" 'BEGIN { printf "%.2f", (n - h) / 0.15 }'; }
turned_is() { awk -v t="$(turned "$1")" -v w="$2" 'BEGIN { exit !(t - w <= 0.05 && w - t <= 0.05) }'; }

# Moves by STEP pixels COUNT times in one burst (no pause between the motions) and
# checks the heading turned by WANT pixels; waits for it first, the game may lag.
burst_check()
{
    local desc=$1 count=$2 step=$3 want=$4 h0
    h0=$(heading)
    xdotool $(for i in $(seq "$count"); do echo mousemove_relative -- "$step" 0; done)
    ui_wait_for 5 turned_is "$h0" "$want"
    ui_check "$desc: $count x $step px turns $want px (got $(turned "$h0"))" turned_is "$h0" "$want"
}

start_playing()
{
    ui_menu 0 0
    ui_wait_title "$UI_WIN" "$GAME_TITLE"
    sleep 0.3
}

VESK_TRACE=1 ui_start_game "$UI_DUNGEON" || { ui_fail "the game starts"; ui_finish; }
start_playing
# --- fast flicks: every motion counts, the warps that bring the pointer back never do
for step in 9 -9 5 -5 15 -15; do
    burst_check "a flick" 40 "$step" $((40 * step))
done
# --- one move past the window's edge (the centre x 400 is 399 px from the right edge)
burst_check "past the edge" 1 700 700
burst_check "past the edge" 1 -700 -700

# --- paused: the pointer is free, and its moves turn nothing
xdotool key Escape
ui_wait_title "$UI_WIN" "$PAUSED_TITLE"
sleep 0.3
h0=$(heading)
xdotool $(for i in $(seq 40); do echo mousemove_relative -- 9 0; done)
sleep 1
ui_check "paused, a flick turns nothing (got $(turned "$h0") px)" turned_is "$h0" 0
ui_move "$UI_WIN" 400 300
start_playing
burst_check "after Resume" 40 9 360

# --- without raw motion (as on a server with no XInput2) pointer motion steers as before:
# a slow turn turns the whole way, a move past the edge is cut there
ui_stop_pid "$UI_GAME_PID"
VESK_NO_RAWMOTION=1 VESK_TRACE=1 ui_start_game "$UI_DUNGEON" || { ui_fail "the game starts again"; ui_finish; }
start_playing
h0=$(heading)
for i in $(seq 10); do
    xdotool mousemove_relative 10 0
    sleep 0.05
done
ui_wait_for 5 turned_is "$h0" 100
ui_check "no raw motion: 10 x 10 px, slowly, turns 100 px (got $(turned "$h0"))" turned_is "$h0" 100
burst_check "no raw motion, past the edge" 1 700 399

ui_check "nothing but trace lines on stderr" eval '[ -z "$(grep -v "^vesk-trace: " "$UI_GAME_ERR")" ]'
ui_finish
