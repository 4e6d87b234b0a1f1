# test_steps.sh -- the bundled "Steps" level played with the keys of a keyboard without
# arrows or keypad: A to the step's row, then W held and Space held up the step and onto
# the terrace (stepping back with S for a new run-up when stuck at the step's face)
. "$2/tests/ui/lib.sh"
ui_init "$@"
ui_start_xvfb

# The bundled dungeon's second level, alone, so the game starts on it.
[ -d "$UI_BUILD/Dungeon/level1" ] || [ -f "$UI_BUILD/Dungeon/level1" ] || { ui_fail "the build has the bundled dungeon"; ui_finish; }
mkdir -p "$UI_TMP/steps"
cp -r "$UI_BUILD/Dungeon/Data" "$UI_TMP/steps/Data"
cp -r "$UI_BUILD/Dungeon/level1" "$UI_TMP/steps/level0"
VESK_TRACE=1 ui_start_game "$UI_TMP/steps" || { ui_fail "the game starts"; ui_finish; }
ui_menu 0 0
ui_check "Start enters game mode" ui_wait_title "$UI_WIN" "$GAME_TITLE"
sleep 0.3
value() { ui_trace_value "$1" ' frame '; }
lt() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }
y0=$(value y)
ui_check "the start is on the floor, facing the terraces east (x $(value x) z $(value z) y $y0)" \
    eval 'lt "$(value x)" 3 && lt 5 "$(value z)" && lt "$y0" 1.4'

# The step is in the row z 4..5, at x 5..6; the start at z 5.5. A strafes to -z here.
# Short taps, so that a slow machine cannot carry him past the row between two looks.
for i in $(seq 80); do
    lt "$(value z)" 4.6 && break
    xdotool keydown a
    sleep 0.04
    xdotool keyup a
    sleep 0.12
done
sleep 0.4
ui_check "A strafes into the step's row (z $(value z))" eval 'lt "$(value z)" 4.85 && lt 4.15 "$(value z)"'

# Held against a face half a cube high he cannot get up: in the air from a standstill a
# step's move is under the 0.001 that collision cuts, so he only rises and falls in place.
# From a standstill W and Space together meet the face high enough when it is 0.32 to 0.78
# ahead at the steady pace, 0.47 to 1.1 when W comes a step before Space; so like a player
# he first takes his place 0.5 to 0.7 before the face ahead (the step's at x 5, the
# terrace's at x 6; by taps of W or S), then goes.
tap() { xdotool keydown "$1"; sleep 0.04; xdotool keyup "$1"; sleep 0.15; }
face() { if lt "$(value y)" 1.7; then echo 4.92; else echo 5.92; fi; }
runup()
{
    local i f
    for i in $(seq 60); do
        f=$(face)
        if lt "$(value x)" "$(awk -v f="$f" 'BEGIN { print f - 0.70 }')"; then tap w
        elif lt "$(awk -v f="$f" 'BEGIN { print f - 0.50 }')" "$(value x)"; then tap s
        else return 0; fi
    done
}
tries=0
for try in 1 2 3 4 5 6; do
    tries=$try
    runup
    sleep 0.2
    xdotool keydown w keydown space
    for i in $(seq 40); do lt 6.3 "$(value x)" && lt 2.2 "$(value y)" && break 2; sleep 0.05; done
    xdotool keyup space keyup w
    sleep 0.3
done
xdotool keyup space keyup w
ui_shot terrace >/dev/null
highest=$(ui_trace_lines ' frame ' | tr ' ' '\n' | sed -n 's/^y=//p' | sort -g | tail -n 1)
ui_check "W and Space held: up the step and onto the terrace (x $(value x) y $(value y), highest $highest, run-ups $tries)" \
    eval 'lt 6.3 "$(value x)" && lt 2.2 "$(value y)"'
ui_check "nothing but trace lines on stderr" eval '[ -z "$(grep -v "^vesk-trace: " "$UI_GAME_ERR")" ]'
ui_finish
