# soak_window.sh -- the real program under a private Xvfb for a while: play with keys and the
# mouse, pauses, resumes, Reset, the three options, resizes and help boxes; it must stay alive,
# print nothing on stderr (no X or GL error) and keep its memory flat.
#
#   bash tests/autoplay/soak_window.sh BUILD_DIR SOURCE_DIR [SECONDS] [SEED]
#
# Memory: after a warm-up through every combination of options, VmRSS is read in pause
# mode at the start, after one minute and at the end, all three in the same state (see
# standard_rss), and once a minute in between. A run of at least three minutes fails
# when the end is more than 5 MB above the one-minute figure; a shorter one only when it
# grew by more than 8 MB and 10 % after its first tenth.
. "$2/tests/ui/lib.sh"
SECS=${3:-600}
RANDOM=${4:-1}
ui_init "$1" "$2"
ui_start_xvfb

# The bundled dungeon as built by `make dungeon`, else built here.
DUNGEON="$UI_BUILD/Dungeon"
if [ ! -f "$DUNGEON/level0" ]; then
    DUNGEON="$UI_TMP/Dungeon"
    "$UI_BUILD/vesk-dungeon" build "$UI_SRC/data" "$DUNGEON" >"$UI_TMP/build.log" 2>&1 ||
        { cat "$UI_TMP/build.log"; ui_fail "the dungeon builds"; ui_finish; }
fi

ui_start_game "$DUNGEON" || { ui_fail "the game starts"; ui_finish; }

rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$UI_GAME_PID/status" 2>/dev/null; }
alive() { kill -0 "$UI_GAME_PID" 2>/dev/null; }
paused() { ui_title_is "$UI_WIN" "$PAUSED_TITLE" || ui_title_is "$UI_WIN" "$TITLE"; }
# VmRSS in pause mode once the frames' memory has been given back: the game trims a
# moment after the last redraw (the menus' exposes redraw too), so the least of four
# readings over a second. Empty while the game plays.
paused_rss()
{
    local least= r i
    for i in 1 2 3 4; do
        sleep 0.3
        paused && r=$(rss) || return 0
        [ -n "$r" ] && { [ -z "$least" ] || [ "$r" -lt "$least" ]; } && least=$r
    done
    echo "$least"
}

# An outcome box (caught, next level, won, lost): press its one button, as in test_outcome.sh.
dialog_buttons()
{
    local inner kids bottom
    inner=$(ui_children "$1" | head -n 1 | cut -d' ' -f1)
    kids=$(ui_children "$inner")
    bottom=$(echo "$kids" | awk '$2 == 0 && $3 > 0 { print $3 }' | head -n 1)
    echo "$kids" | awk -v b="$bottom" '$3 > b && $2 > 0'
}
OUTCOMES=0
answer_outcomes()
{
    local t d id x y w h
    for t in "Uh-oh" "You're getting there!" "You win!" "You lose"; do
        for d in $(ui_find_window "$t"); do
            read -r id x y w h <<<"$(dialog_buttons "$d" | head -n 1)"
            [ -n "$id" ] || continue
            ui_click "$id" $((w / 2)) $((h / 2))
            OUTCOMES=$((OUTCOMES + 1))
            ui_wait_for 5 eval '[ -z "$(ui_find_window "$t")" ]'
        done
    done
}

# Some seconds of play: walking keys held, turns, shots, jumps; then Escape.
play()
{
    local keys=(Up Up Up Down Left Right) n k
    for n in $(seq $((2 + RANDOM % 6))); do
        k=${keys[RANDOM % ${#keys[@]}]}
        xdotool keydown "$k"
        xdotool mousemove_relative -- $((RANDOM % 81 - 40)) $((RANDOM % 21 - 10))
        [ $((RANDOM % 3)) = 0 ] && xdotool click 1
        [ $((RANDOM % 4)) = 0 ] && xdotool key KP_Insert
        sleep "0.$((RANDOM % 9 + 1))"
        xdotool keyup "$k"
    done
    ui_title_is "$UI_WIN" "$GAME_TITLE" && ui_key Escape
}

# The options as toggled here (Lighting, Textures, Stereo; 1 = away from the default).
OPTS=(0 0 0)
toggle() { ui_menu 1 "$1"; OPTS[$1]=$((1 - OPTS[$1])); }
# Options as in the bits of $1, in pause mode.
set_options() { local k; for k in 0 1 2; do [ "${OPTS[$k]}" = $((($1 >> k) & 1)) ] || toggle "$k"; done; }

# The figures that are compared. Mesa keeps the last few frames' work until later
# frames replace it, and how much depends on the view and the options (stereo draws
# twice): so these are read in one state, the default options and a second of play
# without input at level 0's start after a Reset, then pause.
standard_rss()
{
    answer_outcomes
    ui_title_is "$UI_WIN" "$GAME_TITLE" && ui_key Escape
    ui_wait_for 3 paused || return 0
    set_options 0
    ui_menu 0 1 # Reset
    ui_menu 0 0 # Start / Resume
    ui_wait_for 3 ui_title_is "$UI_WIN" "$GAME_TITLE" || return 0
    sleep 1
    ui_key Escape
    ui_wait_for 3 paused && paused_rss
}

# Mesa compiles its code for each new combination of options the first time it
# draws it and keeps it: meet all eight before the one-minute figure.
warm_up()
{
    local c
    for c in 1 2 3 4 5 6 7; do
        set_options "$c"
        ui_menu 0 0
        ui_wait_for 3 ui_title_is "$UI_WIN" "$GAME_TITLE" && { play; plays=$((plays + 1)); }
        ui_wait_for 3 paused
    done
}

start=$SECONDS
RSS_START=$(standard_rss)
RSS_WARM=  # after one minute, or the first tenth of a short run
RSS_MAX=0
samples=0
minute=0
warm=$((SECS >= 180 ? 60 : SECS / 10))
resumes=0 resets=0 toggles=0 resizes=0 helps=0 plays=0
warm_up
while [ $((SECONDS - start)) -lt "$SECS" ] && alive; do
    answer_outcomes
    if ! paused; then
        play
        plays=$((plays + 1))
        continue
    fi
    case $((RANDOM % 12)) in
    0 | 1 | 2 | 3 | 4)
        ui_menu 0 0 # Start / Resume
        resumes=$((resumes + 1))
        ui_wait_for 3 ui_title_is "$UI_WIN" "$GAME_TITLE" && { play; plays=$((plays + 1)); } ;;
    5)
        ui_menu 0 1 # Reset
        resets=$((resets + 1)) ;;
    6 | 7 | 8)
        toggle $((RANDOM % 3)) # Lighting, Textures, Stereo
        toggles=$((toggles + 1)) ;;
    9 | 10)
        xdotool windowsize "$UI_WIN" $((400 + RANDOM % 600)) $((300 + RANDOM % 400))
        sleep 0.5
        xdotool windowsize "$UI_WIN" 800 600
        sleep 0.3
        resizes=$((resizes + 1)) ;;
    11)
        # a help box now and then; they pile up as they would on a desktop
        [ $helps -lt $((SECS / 40 + 1)) ] && { ui_menu 2 $((RANDOM % 3)); helps=$((helps + 1)); } ;;
    esac
    t=$((SECONDS - start))
    if [ -z "$RSS_WARM" ] && [ "$t" -ge "$warm" ]; then
        RSS_WARM=$(standard_rss)
        echo "soak-window: VmRSS $RSS_WARM kB after $t s"
    fi
    r=$(paused_rss)
    if [ -n "$r" ] && [ "$t" -ge "$warm" ]; then
        [ "$r" -gt "$RSS_MAX" ] && RSS_MAX=$r
        samples=$((samples + 1))
    fi
    [ -n "$r" ] && [ $((t / 60)) -gt "$minute" ] && { minute=$((t / 60)); echo "soak-window: ${t} s VmRSS $r kB"; }
done
ran=$((SECONDS - start))
RSS_END=$(standard_rss)

ui_check "the game is alive after $ran s" alive
echo "soak-window: $ran s, $plays bouts of play, $resumes resumes, $resets resets, $toggles option toggles," \
    "$resizes resizes, $helps help boxes, $OUTCOMES outcome boxes answered"
echo "soak-window: VmRSS $RSS_START kB at the start, $RSS_WARM kB after $warm s, $RSS_END kB at the end," \
    "at most $RSS_MAX kB ($samples samples)"
if [ "$SECS" -ge 180 ]; then
    flat() { [ -n "$RSS_WARM" ] && [ -n "$RSS_END" ] && [ "$RSS_END" -le $((RSS_WARM + 5120)) ]; }
    ui_check "memory stays flat after the first minute (within 5 MB)" flat
else
    flat() { [ -n "$RSS_WARM" ] && [ -n "$RSS_END" ] && [ "$RSS_END" -le $((RSS_WARM + 8192 + RSS_WARM / 10)) ]; }
    ui_check "memory stays flat (within 8 MB and 10 %)" flat
fi

# Quit from the menu ends the program normally.
ui_menu 0 2
ui_wait_exit "$UI_GAME_PID" 10
ui_check "Quit exits with status 0 (got $UI_STATUS)" [ "$UI_STATUS" = 0 ]
UI_GAME_PID=
ui_check "nothing on stderr (no X or GL error)" [ ! -s "$UI_GAME_ERR" ]
[ -s "$UI_GAME_ERR" ] && head -n 20 "$UI_GAME_ERR"
ui_finish
