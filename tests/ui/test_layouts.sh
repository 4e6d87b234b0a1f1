# test_layouts.sh -- keys by position: under the us, fr (AZERTY) and de (QWERTZ) layouts the
# same key codes do the same actions, shown by each layout's own label; the arrows by symbol;
# and a letter where another layout puts W does not walk
. "$2/tests/ui/lib.sh"
ui_init "$@"
ui_start_xvfb
ui_fixture_dungeon
command -v setxkbmap >/dev/null || { ui_fail "setxkbmap is installed (x11-xkb-utils)"; ui_finish; }

# The trace line of the last key press with that code: "LABEL for:ACTION,...".
pressed() { ui_trace_lines " key $1 " | tail -n 1 | cut -d' ' -f4- | sed 's/ heading=.*//'; }
# Presses key code CODE (xdotool takes a number for a code) and waits for its trace line.
press()
{
    local before
    before=$(ui_trace_lines " key $1 " | wc -l)
    DISPLAY=$UI_INPUT xdotool keydown "$1"
    sleep 0.3
    DISPLAY=$UI_INPUT xdotool keyup "$1"
    ui_wait_for 3 eval '[ "$(ui_trace_lines " key $1 " | wc -l)" -gt "$before" ]'
}

# layout: "CODE:LABEL:ACTIONS" per key; the label is what that layout prints on the key.
for row in \
    "us 25:W:forward 38:A:left 39:S:back 40:D:right 24:Q:- 52:Z:- 65:Space:jump" \
    "fr 25:Z:forward 38:Q:left 39:S:back 40:D:right 24:A:- 52:W:- 65:Space:jump" \
    "de 25:W:forward 38:A:left 39:S:back 40:D:right 29:Z:- 52:Y:- 65:Space:jump"; do
    read -r layout keys <<<"$row"
    ui_check "setxkbmap $layout" setxkbmap -display "$UI_INPUT" "$layout"
    VESK_TRACE=1 ui_start_game "$UI_DUNGEON" || { ui_fail "$layout: the game starts"; continue; }
    ui_key Return
    ui_check "$layout: Return starts the game" ui_wait_title "$UI_WIN" "$GAME_TITLE"
    for k in $keys; do
        IFS=: read -r code label actions <<<"$k"
        if [ "$actions" = - ]; then
            mark=$(ui_trace_mark)
            DISPLAY=$UI_INPUT xdotool keydown "$code"
            sleep 0.3
            DISPLAY=$UI_INPUT xdotool keyup "$code"
            sleep 0.2
            ui_check "$layout: code $code ($label) does nothing" \
                eval '[ -z "$(ui_trace_since "$mark" " key $code ")" ]'
        else
            press "$code"
            ui_check "$layout: code $code shows $label and does $actions (got: $(pressed "$code"))" \
                [ "$(pressed "$code")" = "$label for:$actions" ]
        fi
    done
    # The arrows go by symbol, wherever the layout puts them.
    mark=$(ui_trace_mark)
    ui_key Up
    ui_check "$layout: Up walks forward" ui_wait_for 3 eval '[ -n "$(ui_trace_since "$mark" " key [0-9]+ Up for:forward ")" ]'
    # The walking itself: code 25 held moves the player forward (heading 90: +x).
    x0=$(ui_trace_value x ' frame ')
    DISPLAY=$UI_INPUT xdotool keydown 25
    sleep 0.6
    DISPLAY=$UI_INPUT xdotool keyup 25
    sleep 0.3
    x1=$(ui_trace_value x ' frame ')
    ui_check "$layout: code 25 held walks forward ($x0 -> $x1)" awk -v a="$x0" -v b="$x1" 'BEGIN { exit !(b - a > 0.1) }'
    ui_check "$layout: nothing but trace lines on stderr" eval '[ -z "$(grep -v "^vesk-trace: " "$UI_GAME_ERR")" ]'
    ui_key Escape
    ui_wait_title "$UI_WIN" "$PAUSED_TITLE"
    ui_menu 0 2
    ui_wait_exit "$UI_GAME_PID" 15
    UI_GAME_PID=
done
ui_finish
