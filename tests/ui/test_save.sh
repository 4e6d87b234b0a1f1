# test_save.sh -- the game comes back where it was left: quit from the menu, closed by the window
# manager in play, ended by SIGTERM in play and SIGHUP paused; Reset starts afresh; a level
# reached by teleporting is in the Game menu's Levels, and --level starts at one
. "$2/tests/ui/lib.sh"
ui_init "$@"
ui_start_xvfb
ui_fixture_dungeon
SAVES=$XDG_STATE_HOME/vesk

# "x y z heading pitch charge" of the last trace line matching PATTERN.
where()
{
    local v out=
    for v in x y z heading pitch charge; do out="$out $(ui_trace_value "$v" "$1")"; done
    echo "${out# }"
}
only_trace() { [ -z "$(grep -v '^vesk-trace: ' "$UI_GAME_ERR")" ]; }
hold() { DISPLAY=$UI_INPUT xdotool keydown "$1"; sleep "$2"; DISPLAY=$UI_INPUT xdotool keyup "$1"; }
the_save() { ls "$SAVES"/*.save 2>/dev/null; }
# The view below the menu bar, pixel for pixel.
same_view()
{
    convert "$1" -crop 800x560+0+32 +repage "$UI_TMP/a.png" && convert "$2" -crop 800x560+0+32 +repage "$UI_TMP/b.png" &&
        [ "$(compare -metric AE "$UI_TMP/a.png" "$UI_TMP/b.png" null: 2>&1)" = 0 ]
}
ended() { ui_wait_exit "$UI_GAME_PID" 15; ui_check "$1: exit status 0 (got $UI_STATUS)" [ "$UI_STATUS" = 0 ]; UI_GAME_PID=; }
again()
{
    VESK_TRACE=1 ui_start_game "$@" || { ui_fail "the game starts again"; ui_finish; }
    ui_check "started again: nothing on stderr but the trace" only_trace
}

# --- a first start: a new game, nothing written
VESK_TRACE=1 ui_start_game "$UI_DUNGEON" || { ui_fail "the game starts"; ui_finish; }
ui_check "a first start says nothing" only_trace
fresh=$(where 'menu Start')
ui_menu 0 0
ui_wait_title "$UI_WIN" "$GAME_TITLE"
ui_check "nothing written before the first pause" [ -z "$(the_save)" ]

# --- walked and turned, paused, quit from the menu: back where he was, the very same view
hold w 0.8
ui_nudge 60 10
sleep 0.3
ui_key Escape
ui_wait_title "$UI_WIN" "$PAUSED_TITLE"
paused=$(where ' pause ')
ui_check "he moved ($fresh -> $paused)" [ "$paused" != "$fresh" ]
ui_check "the pause wrote the save under XDG_STATE_HOME/vesk ($(the_save))" test -f "$(the_save)"
before=$(ui_shot paused "$UI_WIN")
ui_menu 0 2
ended "Game > Quit"
again "$UI_DUNGEON"
ui_check "quit paused: back where he was ($(where 'menu Resume'))" [ "$(where 'menu Resume')" = "$paused" ]
ui_check "and the same view, pixel for pixel" same_view "$before" "$(ui_shot again "$UI_WIN")"

# --- closed by the window manager while walking: back where the last frame left him
ui_menu 0 0
ui_wait_title "$UI_WIN" "$GAME_TITLE"
DISPLAY=$UI_INPUT xdotool keydown w
sleep 0.6
ui_nudge -30 0
sleep 0.3
ui_close "$UI_WIN"
ended "closed in play"
DISPLAY=$UI_INPUT xdotool keyup w
last=$(where ' frame ')
again "$UI_DUNGEON"
ui_check "closed in play: back where the last frame left him ($last)" [ "$(where 'menu Resume')" = "$last" ]
ui_key Escape
ui_check "Escape resumes the game taken up, as Resume does" ui_wait_title "$UI_WIN" "$GAME_TITLE" 5
sleep 0.5
slid=$(where ' frame ')
sleep 0.5
ui_check "and he does not walk on by himself (he slides to a stop: $slid)" [ "$(where ' frame ')" = "$slid" ]

# --- SIGTERM in play, SIGHUP paused: the same
hold w 0.5
kill -TERM "$UI_GAME_PID"
ended "SIGTERM in play"
last=$(where ' frame ')
again "$UI_DUNGEON"
ui_check "SIGTERM in play: back where he was ($last)" [ "$(where 'menu Resume')" = "$last" ]
ui_menu 0 0
ui_wait_title "$UI_WIN" "$GAME_TITLE"
hold s 0.5
ui_key Escape
ui_wait_title "$UI_WIN" "$PAUSED_TITLE"
paused=$(where ' pause ')
kill -HUP "$UI_GAME_PID"
ended "SIGHUP paused"
again "$UI_DUNGEON"
ui_check "SIGHUP paused: back where he was ($paused)" [ "$(where 'menu Resume')" = "$paused" ]

# --- Reset: a new game, and the save goes
ui_menu 0 1
ui_check "Reset removed the save" [ -z "$(the_save)" ]
ui_menu 0 2
ended "Quit after Reset"
again "$UI_DUNGEON"
ui_check "after Reset the game starts new ($(where 'menu Start'))" [ "$(where 'menu Start')" = "$fresh" ]

# --- down the corridor to the teleporter: level 2 is reached and listed
ui_menu 0 0
ui_wait_title "$UI_WIN" "$GAME_TITLE"
DISPLAY=$UI_INPUT xdotool keydown w
box=$(ui_wait_window "You're getting there!" 30)
DISPLAY=$UI_INPUT xdotool keyup w
ui_check "the teleporter takes him to level 2" [ -n "$box" ]
ui_check "the levels reached are kept: level0 and level1" \
    [ "$(cat "$SAVES"/*.levels 2>/dev/null | tr '\n' ' ')" = "level0 level1 " ]
ui_check "and the game at level 2 is saved" test -f "$(the_save)"
read -r bx by bw bh <<<"$(ui_geometry "$box")"
ui_click "$box" $((bw / 2)) $((bh - 22))   # its one button, "OK"
ui_wait_for 5 eval '[ -z "$(ui_find_window "You'"'"'re getting there!")" ]'
level2=$(where ' pause ')

# The Levels cascade after Quit: "1. Corridor", "2. Platform" (the fixture's titles).
levels_menu()
{
    local id x y w h
    read -r id x y w h <<<"$(ui_menubuttons | head -n 1)"
    ui_click "$id" $((w / 2)) $((h / 2))
    sleep 0.3
    ui_key Down Down Down Right
    sleep 0.3
}
levels_menu
ui_shot levels >/dev/null
ui_key Return
ui_check "Levels > 1. Corridor: a new game at level 1's start" ui_wait_for 5 eval '[ "$(where " level 0 ")" = "$fresh" ]'
levels_menu
ui_key Down Return
ui_check "Levels > 2. Platform: a new game at level 2's start ($level2)" ui_wait_for 5 eval '[ "$(where " level 1 ")" = "$level2" ]'
ui_menu 0 2
ended "Quit after a level chosen"
again "$UI_DUNGEON"
ui_check "the level chosen is where the game starts again" [ "$(where 'menu Resume')" = "$level2" ]
ui_menu 0 2
ended "Quit"

# --- --level 2 after the dungeon: a new game there at once; the next start comes back to it
again "$UI_DUNGEON" --level 1
ui_check "--level 1: at level 1's start" [ "$(where 'menu Start')" = "$fresh" ]
ui_menu 0 2
ended "Quit at once"
again "$UI_DUNGEON"
ui_check "the next start comes back to it" [ "$(where 'menu Resume')" = "$fresh" ]
ui_finish
