# test_steps.sh -- the bundled "Steps" level played with the keys of a keyboard without
# arrows or keypad: A to the step's row, then W held and Space held up the step and onto
# the terrace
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

xdotool keydown w keydown space
for i in $(seq 80); do lt 6.3 "$(value x)" && lt 2.2 "$(value y)" && break; sleep 0.05; done
xdotool keyup space keyup w
ui_shot terrace >/dev/null
highest=$(ui_trace_lines ' frame ' | tr ' ' '\n' | sed -n 's/^y=//p' | sort -g | tail -n 1)
ui_check "W and Space held: up the step and onto the terrace (x $(value x) y $(value y), highest $highest)" \
    eval 'lt 6.3 "$(value x)" && lt 2.2 "$(value y)"'
ui_check "nothing but trace lines on stderr" eval '[ -z "$(grep -v "^vesk-trace: " "$UI_GAME_ERR")" ]'
ui_finish
