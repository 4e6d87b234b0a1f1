# test_steps.sh -- the bundled "Steps" level played with the keys of a keyboard without
# arrows or keypad: A to the step's row; then twice (onto the step, onto the terrace) W up
# to the face, S taps back for a run-up, and W held and Space held up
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

# At the steady pace (2 units/s) a jump needs its run-up: one whose rise meets the face
# below the top leaves Vesk bouncing in place against it, as a player holding both keys from
# too near or too far. From a standstill 0.65 to 0.8 before the face, W and Space held take
# him up (the step and the terrace are the same half cube up and one cell deep). So: W to
# the face, which stops him at a known x, then S taps back (half the speed of W's, so finer),
# then W and Space, Space let go once he is in the air. A player whose jump falls short
# tries again, and so does this, three times at most.
less() { awk -v a="$1" -v b="$2" 'BEGIN { print a - b }'; }
# Until he stands still: three new frames that played time, all at one x.
rest()
{
    local m n d i
    for i in $(seq 40); do
        m=$(ui_trace_mark)
        sleep 0.15
        read -r n d <<<"$(ui_trace_since "$m" ' frame ' | awk '$3 > 0 { n++; for (i = 1; i <= NF; i++)
            if ($i ~ /^x=/ && !($i in seen)) { seen[$i] = 1; d++ } } END { print n + 0, d + 0 }')"
        [ "$n" -ge 3 ] && [ "$d" = 1 ] && return
    done
}
up() # FACE_X TOP_Y: sets TRIES; true once he stands past the face above TOP_Y
{
    local face=$1 top=$2 i y0
    for TRIES in 1 2 3; do
        xdotool keydown w
        for i in $(seq 60); do lt "$(less "$face" 0.01)" "$(value x)" && break; sleep 0.1; done
        xdotool keyup w
        rest
        # A longer tap while far from the mark, then short ones, each time until he
        # stands still, so that the next look is not at a frame from before the tap.
        for i in $(seq 80); do
            lt "$(value x)" "$(less "$face" 0.67)" && break
            xdotool keydown s
            if lt "$(less "$face" 0.45)" "$(value x)"; then sleep 0.08; else sleep 0.02; fi
            xdotool keyup s
            rest
        done
        echo "try $TRIES: from the face at x $face back to x $(value x)"
        # Space is let go once he is off the ground, or he would bounce on at the landing.
        y0=$(value y)
        xdotool keydown w keydown space
        for i in $(seq 60); do lt "$(less "$y0" -0.05)" "$(value y)" && break; sleep 0.03; done
        xdotool keyup space
        for i in $(seq 60); do lt "$face" "$(value x)" && lt "$top" "$(value y)" && break; sleep 0.05; done
        xdotool keyup w
        rest
        lt "$face" "$(value x)" && lt "$top" "$(value y)" && return 0
    done
    return 1
}
up 4.92 1.75
ui_check "W to the face, S back, W and Space held: up onto the step (x $(value x) y $(value y), try $TRIES)" \
    eval 'lt 4.92 "$(value x)" && lt 1.75 "$(value y)" && lt "$(value y)" 2.25'
up 5.92 2.25
ui_shot terrace >/dev/null
ui_check "and from the step onto the terrace (x $(value x) y $(value y), try $TRIES)" \
    eval 'lt 5.92 "$(value x)" && lt 2.25 "$(value y)"'
ui_check "nothing but trace lines on stderr" eval '[ -z "$(grep -v "^vesk-trace: " "$UI_GAME_ERR")" ]'
ui_finish
