# test_flow.sh -- from the first level's teleporter to playing the second with keys alone:
# the outcome box takes the keys and stands over the new level, Escape resumes from pause;
# at the very start Escape does nothing, and a held Escape switches once. The level's time:
# the timer in the view's corner, the time line in the box, the best kept with its run,
# shown in Levels, watched from Game > Watch best run and taken by --replay
. "$2/tests/ui/lib.sh"
ui_init "$@"
ui_start_xvfb
ui_fixture_dungeon
VESK_TRACE=1 ui_start_game "$UI_DUNGEON" || { ui_fail "the game starts"; ui_finish; }
BOX="You're getting there!"
count() { ui_trace_lines "$1" | wc -l; }
near() { awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN { d = a - b; exit !(d <= t && -d <= t) }'; }
centre() { ui_geometry "$1" | awk '{ printf "%d %d\n", $1 + $3 / 2, $2 + $4 / 2 }'; }
differing() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
# The lower third of the game window, below where the box stands.
lower() { convert "$1" -crop 800x180+0+410 +repage "$UI_SHOTS/$2.png"; echo "$UI_SHOTS/$2.png"; }

# --- at the very start there is no game to resume: Escape leaves the menu with "Start"
ui_key Escape
sleep 0.5
ui_check "Escape before Start does nothing" eval \
    '[ "$(count " game ")" = 0 ] && ui_title_is "$UI_WIN" "$TITLE"'

# --- Options > Show timer (the last entry): the running time in the view's bottom left corner
corner() { convert "$1" -crop 120x40+0+520 +repage "$UI_SHOTS/$2.png"; echo "$UI_SHOTS/$2.png"; }
notimer=$(corner "$(ui_shot no-timer "$UI_WIN")" no-timer-corner)
ui_menu 1 14
sleep 0.5
timer=$(corner "$(ui_shot timer "$UI_WIN")" timer-corner)
ui_check "Show timer draws the time in the corner ($(differing "$notimer" "$timer") pixels differ)" \
    [ "$(differing "$notimer" "$timer")" -gt 100 ]
ui_check "and is kept in the settings" grep -qx "timer on" "$XDG_CONFIG_HOME/vesk/settings"

# --- the corridor: walking forward takes the nine charges and ends on the teleporter;
# Return held all the way (a key held since play, as Space to jump could be) repeats
# into the box, which must not close it unread
ui_menu 0 0
ui_check "Start enters game mode" ui_wait_title "$UI_WIN" "$GAME_TITLE"
xdotool keydown Up keydown Return
box=$(ui_wait_window "$BOX" 30)
sleep 1
ui_check "the teleporter shows '$BOX', and Return held since does not close it" \
    eval '[ -n "$box" ] && [ -n "$(ui_find_window "$BOX")" ]'
xdotool keyup Return keyup Up
[ -n "$box" ] || ui_finish
sleep 0.3
ui_check "the game is paused behind it" ui_title_is "$UI_WIN" "$PAUSED_TITLE"
focus=$("$UI_XPROBE" focus)
ui_check "the box has the keyboard focus (focus $focus, box $box)" eval \
    '[ "$focus" = "$box" ] || ui_children "$box" | grep -q "^$focus "'
read -r bx by <<<"$(centre "$box")"
read -r gx gy <<<"$(centre "$UI_WIN")"
ui_check "the box is centred over the game window (box $bx $by, window $gx $gy)" \
    eval 'near "$bx" "$gx" 2 && near "$by" "$gy" 2'
ui_check "the box is transient to the game window" eval \
    'xprop -id "$box" WM_TRANSIENT_FOR | grep -q "$(printf "0x%x" "$UI_WIN")\$"'
behind=$(lower "$(ui_shot behind-box "$UI_WIN")" behind-lower)
timeline=$(ui_trace_lines '^vesk-trace: times ' | tail -n 1 | sed 's/^vesk-trace: times //; s/ heading=.*//')
ui_check "the box gives the level's time and what was done ($timeline)" eval \
    '[[ "$timeline" =~ ^Level\ 1\ in\ 0:[0-9][0-9]\.[0-9][0-9]\ \(best\ 0:[0-9][0-9]\.[0-9][0-9]\)\ \|\ Shots\ 0,.*charges\ 9$ ]]'
records=$(ls "$XDG_STATE_HOME"/vesk/*.records 2>/dev/null)
run=${records%.records}.level0a.demo
ui_check "the first win is kept: its records and its run" eval '[ -f "$records" ] && [ -f "$run" ]'

# --- one key closes it, the next resumes: level 2 from its start
ui_key Return
ui_check "Return closes the box" ui_wait_for 5 eval '[ -z "$(ui_find_window "$BOX")" ]'
ui_check "and the game stays paused with Resume" eval \
    'ui_title_is "$UI_WIN" "$PAUSED_TITLE" && [ "$(count "menu Resume")" -ge 1 ]'
sleep 0.3
after=$(lower "$(ui_shot after-box "$UI_WIN")" after-lower)
ui_check "the frame behind the box was already the second level's ($(differing "$behind" "$after") pixels differ)" \
    [ "$(differing "$behind" "$after")" = 0 ]
ui_key Escape
ui_check "Escape resumes" ui_wait_title "$UI_WIN" "$GAME_TITLE"
sleep 0.3
ui_check "at the second level's start (x $(ui_trace_value x ' frame '), z $(ui_trace_value z ' frame '))" eval \
    'near "$(ui_trace_value x " frame ")" 1.5 0.01 && near "$(ui_trace_value z " frame ")" 1.5 0.01'
xdotool keydown Right
sleep 0.5
xdotool keyup Right
sleep 0.3
ui_check "and playing it: Right steps on (z $(ui_trace_value z ' frame '))" \
    eval '! near "$(ui_trace_value z " frame ")" 1.5 0.1'

# --- Escape there and back, and a held Escape switches only once
ui_key Escape
ui_check "Escape pauses" ui_wait_title "$UI_WIN" "$PAUSED_TITLE"
ui_key Escape
ui_check "Escape resumes again" ui_wait_title "$UI_WIN" "$GAME_TITLE"
pauses=$(count " pause ")
xdotool keydown Escape
sleep 1.5
xdotool keyup Escape
sleep 0.3
ui_check "Escape held 1.5 s (repeating) pauses once ($(($(count " pause ") - pauses)) pauses)" \
    eval '[ "$(count " pause ")" = $((pauses + 1)) ] && ui_title_is "$UI_WIN" "$PAUSED_TITLE"'

# --- Levels shows the best; Watch best run plays it in the window and gives the game back
best=${timeline#*(best }
best=${best%%)*}
ui_check "Levels shows level 1's best ($(ui_trace_lines '^vesk-trace: levels ' | tail -n 1 | cut -c1-80))" eval \
    'ui_trace_lines "^vesk-trace: levels " | tail -n 1 | grep -qF "(best $best)|"'
where=$(ui_trace_value z ' pause ')
ui_cascade 0 4 0
ui_check "Watch best run plays level 1's run" ui_wait_for 10 eval '[ "$(count "watch 0")" = 1 ]'
ui_check "to its end, found true, and pauses on the game put back" ui_wait_for 30 eval \
    '[ "$(count "watch end")" = 1 ] && ui_title_is "$UI_WIN" "$PAUSED_TITLE"'
ui_check "the game is where it was (z $where, $(ui_trace_value z ' pause '))" eval \
    '[ "$(ui_trace_value z " pause ")" = "$where" ]'
ui_check "and the run is kept" [ -f "$run" ]

ui_menu 0 2
ui_wait_exit "$UI_GAME_PID" 10
ui_check "Quit exits with status 0 (got $UI_STATUS)" [ "$UI_STATUS" = 0 ]
UI_GAME_PID=
ui_check "nothing but trace lines on stderr ($(grep -v "^vesk-trace: " "$UI_GAME_ERR" | head -n 1))" eval '[ -z "$(grep -v "^vesk-trace: " "$UI_GAME_ERR")" ]'

# --- the kept run is a demo like any: --replay plays it to its end
UI_GAME_ERR=$UI_TMP/replay.err
VESK_TRACE=1 "$UI_BUILD/vesk" "$UI_DUNGEON" --replay "$run" >/dev/null 2>"$UI_GAME_ERR" &
UI_GAME_PID=$!
ui_wait_exit "$UI_GAME_PID" 40
ui_check "vesk --replay takes the kept run and plays it through (status $UI_STATUS)" eval \
    '[ "$UI_STATUS" = 0 ] && [ "$(count "demo end")" = 1 ]'
UI_GAME_PID=
ui_finish
