# test_rebind.sh -- Options > Controls... with the keyboard alone: jump moved to J is kept in the
# settings file, and after a restart J jumps and Space does not; a key already bound is named
# and Cancel leaves it; the right mouse button clicked in the dialog moves from fire to jump;
# Defaults puts the game's keys back; a key name the server does not know is named and its
# action keeps its keys
. "$2/tests/ui/lib.sh"
ui_init "$@"
ui_start_xvfb
ui_fixture_dungeon
SETTINGS=$XDG_CONFIG_HOME/vesk/settings
gt() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
said() { ui_trace_lines '^vesk-trace: controls say ' | tail -n 1 | sed 's/^vesk-trace: controls say //; s/ heading=.*//'; }
bound() { ui_trace_lines "^vesk-trace: controls $1 " | tail -n 1 | sed "s/^vesk-trace: controls $1 //; s/ heading=.*//"; }
dialog_open() { [ -n "$(ui_find_window Controls)" ]; }

# F10 posts the Game menu, Right moves to Options (its first entry active), eleven Downs reach
# "Controls..." past the separators, Return opens it with the focus on "Walk forward".
open_controls()
{
    ui_key F10
    sleep 0.3
    ui_key Right
    sleep 0.3
    ui_key Down Down Down Down Down Down Down Down Down Down Down Return
    ui_wait_for 5 dialog_open
}
start()
{
    VESK_TRACE=1 ui_start_game "$UI_DUNGEON" || { ui_fail "the game starts"; ui_finish; }
}
# Presses KEY (or "button N") in game mode and prints how high the player rose.
rise()
{
    local y0 mark down=keydown up=keyup
    [ "$1" = button ] && { down=mousedown up=mouseup; shift; }
    y0=$(ui_trace_value y ' frame ')
    mark=$(ui_trace_mark)
    DISPLAY=$UI_INPUT xdotool $down "$1"
    sleep 0.3
    DISPLAY=$UI_INPUT xdotool $up "$1"
    sleep 0.6
    ui_trace_since "$mark" ' frame ' | awk -v y0="$y0" '
        { for (i = 1; i <= NF; i++) { split($i, kv, "="); if (kv[1] == "y" && kv[2] > my) my = kv[2] } }
        END { printf "%.3f\n", my - y0 }'
}
quit()
{
    ui_menu 0 2
    ui_wait_exit "$UI_GAME_PID" 15
    ui_check "$1: exit status 0 (got $UI_STATUS)" [ "$UI_STATUS" = 0 ]
    UI_GAME_PID=
}

start
ui_check "Options > Controls... opens with the keyboard" open_controls
# Walk forward has the focus; four Downs reach Jump.
ui_key Down Down Down Down Return
sleep 0.3
ui_key j
ui_check "J is bound to jump (by its place, key code 44; the pad keeps A)" ui_wait_for 3 eval '[ "$(bound jump)" = "key:code44 pad:a" ]'
ui_check "and it says so ($(said))" [ "$(said)" = "J is Jump" ]
ui_check "the settings file keeps it" grep -qx 'bind jump key:code44' "$SETTINGS"
ui_check "and only that bind line" [ "$(grep -c '^bind ' "$SETTINGS")" = 1 ]

# A key that is another action's: Fire (one Down from Jump) on W is named, Cancel leaves all.
ui_key Down Return
sleep 0.3
ui_key w
ui_check "W for fire: named as Walk forward's ($(said))" ui_wait_for 3 eval '[ "$(said)" = "W is also Walk forward" ]'
ui_key Right Return   # from "Move here" to "Cancel"
sleep 0.3
ui_check "Cancel chosen with the keyboard" ui_wait_for 3 eval '[ -n "$(ui_trace_lines "^vesk-trace: controls chose cancel ")" ]'
ui_check "and fire keeps no key, the file only jump's line" eval \
    '[ -z "$(bound fire)" ] && [ "$(grep -c "^bind " "$SETTINGS")" = 1 ]'

# A mouse button clicked in the dialog: the right one, fire's, moved to jump (Up from Fire's row).
ui_key Up Return
sleep 0.3
DISPLAY=$UI_INPUT xdotool mousemove --window "$(ui_find_window Controls)" 30 30 click 3
ui_check "the right button for jump: named as Fire's ($(said))" \
    ui_wait_for 3 eval '[ "$(said)" = "Mouse right is also Fire" ]'
ui_key Return   # "Move here" has the focus
ui_check "jump takes it beside J ($(bound jump))" ui_wait_for 3 eval '[ "$(bound jump)" = "mouse:3 key:code44 pad:a" ]'
ui_check "fire lets it go ($(bound fire))" [ "$(bound fire)" = "mouse:1 mouse:2 mouse:8 mouse:9 pad:righttrigger" ]
ui_check "both kept in the file" eval \
    'grep -qx "bind jump key:code44 mouse:3" "$SETTINGS" && grep -qx "bind fire mouse:1 mouse:2 mouse:8 mouse:9" "$SETTINGS"'
ui_key Escape
ui_check "Escape closes the dialog" ui_wait_for 5 eval '! dialog_open'
quit "Quit after rebinding"

start
ui_key Return
ui_check "started again" ui_wait_title "$UI_WIN" "$GAME_TITLE"
sleep 0.3
r=$(rise space)
ui_check "Space no longer jumps (rose $r)" gt 0.05 "$r"
r=$(rise j)
ui_check "J jumps (rose $r)" gt "$r" 0.2
r=$(rise button 3)
ui_check "the right button jumps (rose $r)" gt "$r" 0.2
charge=$(ui_trace_value charge ' frame ')
DISPLAY=$UI_INPUT xdotool click 1
sleep 0.4
ui_check "the left button still fires ($charge -> $(ui_trace_value charge ' frame '))" \
    gt "$(awk -v c="$charge" 'BEGIN { print c - 0.3 }')" "$(ui_trace_value charge ' frame ')"
ui_key Escape
ui_wait_title "$UI_WIN" "$PAUSED_TITLE"

# --- Defaults: the button after Full screen's row; the game's keys are back, the line goes
ui_check "the dialog opens again" open_controls
ui_key Down Down Down Down Down Down Down Down Return
ui_check "Defaults: jump has its keys again ($(bound jump))" ui_wait_for 3 eval \
    '[ "$(bound jump)" = "key:KP_Insert key:space key:Insert key:KP_0 pad:a" ]'
ui_check "and the file no bind line" eval '[ "$(grep -c "^bind " "$SETTINGS")" = 0 ]'
ui_key Escape
ui_wait_for 5 eval '! dialog_open'
ui_menu 0 0
ui_wait_title "$UI_WIN" "$GAME_TITLE"
sleep 0.3
r=$(rise space)
ui_check "Space jumps again (rose $r)" gt "$r" 0.2
ui_check "nothing but trace lines on stderr" eval '[ -z "$(grep -v "^vesk-trace: " "$UI_GAME_ERR")" ]'
ui_key Escape
ui_wait_title "$UI_WIN" "$PAUSED_TITLE"
quit "Quit after Defaults"

# --- a key name the server does not know: named in one line, jump keeps its keys
printf 'bind jump key:Spcae\nbind fire key:code44\n' >"$SETTINGS"
start
ui_check "one line names the file and the key ($(grep -v '^vesk-trace: ' "$UI_GAME_ERR"))" [ \
    "$(grep -v '^vesk-trace: ' "$UI_GAME_ERR")" = \
    "vesk: settings file $SETTINGS: bind jump: no key is named \"Spcae\"; the defaults stand for what could not be used" ]
ui_key Return
ui_wait_title "$UI_WIN" "$GAME_TITLE"
sleep 0.3
r=$(rise space)
ui_check "Space still jumps (rose $r)" gt "$r" 0.2
charge=$(ui_trace_value charge ' frame ')
DISPLAY=$UI_INPUT xdotool key j
sleep 0.4
ui_check "and the good line is used: J fires ($charge -> $(ui_trace_value charge ' frame '))" \
    gt "$(awk -v c="$charge" 'BEGIN { print c - 0.3 }')" "$(ui_trace_value charge ' frame ')"
ui_finish
