# test_outcome.sh -- a game event during a tick: pause first, then the modal box with the
# outcome's title and a single "OK" that is not the default, over a frame that already shows
# the outcome; Return, space, Escape or OK close it; caught until lost, after which Escape
# does not start the new game
. "$2/tests/ui/lib.sh"
ui_init "$@"
ui_start_xvfb

# A level where a guard stands one cell from the start and walks at the player.
"$UI_BUILD/vesk-dungeon" build "$UI_SRC/tests/fixtures/caught-src" "$UI_TMP/caught" >"$UI_TMP/build.log" 2>&1 ||
    { cat "$UI_TMP/build.log"; ui_fail "the caught level builds"; ui_finish; }

VESK_TRACE=1 ui_start_game "$UI_TMP/caught" || { ui_fail "the game starts"; ui_finish; }
trace_count() { ui_trace_lines "$1" | wc -l; }
dialog_gone() { [ -z "$(ui_find_window "$1")" ]; }

# The dialog's inner window holds its two frames, the message and the buttons
# (packed into the lower frame): "ID X Y W H" per button, i.e. per child of the
# dialog that lies in the lower frame.
dialog_buttons()
{
    local inner kids bottom
    inner=$(ui_children "$1" | head -n 1 | cut -d' ' -f1)
    kids=$(ui_children "$inner")
    bottom=$(echo "$kids" | awk '$2 == 0 && $3 > 0 { print $3 }' | head -n 1)
    echo "$kids" | awk -v b="$bottom" '$3 > b && $2 > 0'
}

# The chances panel: the strip right of the view, below the menu bar.
chances() { convert "$1" -crop 40x528+760+32 +repage "$UI_SHOTS/$2.png"; echo "$UI_SHOTS/$2.png"; }
differing() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }

ui_menu 0 0
dialog=$(ui_wait_window "Uh-oh" 30)
ui_check "being caught shows a box titled Uh-oh" [ -n "$dialog" ]
ui_check "the game is paused behind it" ui_title_is "$UI_WIN" "$PAUSED_TITLE"
ui_check "pause came with the box" [ "$(trace_count ' pause ')" = 1 ]
ui_check "the pointer is free for the box" eval '! ui_grabbed'
sleep 0.3
behind=$(chances "$(ui_shot caught "$UI_WIN")" chances-behind)
buttons=$(dialog_buttons "$dialog")
ui_check "the box has one button" [ "$(echo "$buttons" | grep -c .)" = 1 ]
ui_check "the box has no bitmap: two frames, the message and the button" \
    [ "$(ui_children "$(ui_children "$dialog" | head -n 1 | cut -d' ' -f1)" | wc -l)" = 4 ]
ui_key Return
ui_check "Return closes the box" ui_wait_for 5 dialog_gone "Uh-oh"
ui_check "and the game stays paused" ui_title_is "$UI_WIN" "$PAUSED_TITLE"
sleep 0.3
after=$(chances "$(ui_shot after-caught "$UI_WIN")" chances-after)
ui_check "the box stood over the chances already lost ($(differing "$behind" "$after") pixels differ)" \
    [ "$(differing "$behind" "$after")" = 0 ]

# Resume into the same guard until the last chance is gone, closing each box another way.
caught=1
lost=
closers=(space Escape click Return)
for round in 1 2 3 4 5 6 7 8; do
    ui_menu 0 0
    for i in $(seq 300); do
        [ -n "$(ui_find_window "You lose")" ] && { lost=$(ui_find_window "You lose" | head -n 1); break; }
        [ -n "$(ui_find_window "Uh-oh")" ] && break
        sleep 0.1
    done
    [ -n "$lost" ] && break
    dialog=$(ui_find_window "Uh-oh" | head -n 1)
    [ -n "$dialog" ] || break
    caught=$((caught + 1))
    closer=${closers[$(((caught - 2) % 4))]}
    if [ "$closer" = click ]; then
        read -r id x y w h <<<"$(dialog_buttons "$dialog")"
        ui_click "$id" $((w / 2)) $((h / 2))
    else
        ui_key "$closer"
    fi
    ui_check "capture $caught: $closer closes the box" ui_wait_for 5 dialog_gone "Uh-oh"
done
ui_check "losing the last chance shows 'You lose' (after $caught captures)" [ -n "$lost" ]
ui_check "every pause of the game showed one box" [ "$(trace_count ' pause ')" = $((caught + 1)) ]
if [ -n "$lost" ]; then
    ui_key Escape
    ui_check "Escape closes the lost box" ui_wait_for 5 dialog_gone "You lose"
    ui_key Escape
    sleep 0.5
    ui_check "a new game is not in progress: Escape leaves it paused" eval \
        'ui_title_is "$UI_WIN" "$PAUSED_TITLE" && [ "$(trace_count " game ")" = $((caught + 1)) ]'
fi
ui_menu 0 2
ui_wait_exit "$UI_GAME_PID" 10
ui_check "Quit after the boxes exits with status 0 (got $UI_STATUS)" [ "$UI_STATUS" = 0 ]
UI_GAME_PID=
ui_check "nothing but trace lines on stderr" eval '[ -z "$(grep -v "^vesk-trace: " "$UI_GAME_ERR")" ]'
ui_finish
