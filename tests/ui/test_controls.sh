# test_controls.sh -- the keys in a player's hands: every jump key, W/A/S/D in both cases,
# two keys of one direction, nothing walks on after a pause, no lurch on Resume, and the
# wheel does not fire
. "$2/tests/ui/lib.sh"
ui_init "$@"
ui_start_xvfb
ui_fixture_dungeon
VESK_TRACE=1 ui_start_game "$UI_DUNGEON" || { ui_fail "the game starts"; ui_finish; }
ui_menu 0 0
ui_check "Start enters game mode" ui_wait_title "$UI_WIN" "$GAME_TITLE"
sleep 0.3

# "dx dz maxy" from the first to the last frame written after a mark.
moved()
{
    ui_trace_since "$1" ' frame ' | awk '
        { for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
          if (NR == 1) { x0 = v["x"]; z0 = v["z"]; my = v["y"] }
          x = v["x"]; z = v["z"]; if (v["y"] > my) my = v["y"] }
        END { printf "%.4f %.4f %.4f\n", x - x0, z - z0, my }'
}
gt() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
hold() # KEY SECONDS: press, hold, let go, and let the player come to rest
{
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
    sleep 0.3
}

# --- the wheel (buttons 4 to 7) does not fire; a real button does
charge=$(ui_trace_value charge ' frame ')
xdotool click 4 click 5 click 6 click 7
sleep 0.3
ui_check "four wheel notches leave the charge at $charge (now $(ui_trace_value charge ' frame '))" \
    gt "$(ui_trace_value charge ' frame ')" "$(awk -v c="$charge" 'BEGIN { print c - 0.01 }')"
xdotool click 1
sleep 0.3
ui_check "button 1 fires: 0.4 of the charge is spent (now $(ui_trace_value charge ' frame '))" \
    gt "$(awk -v c="$charge" 'BEGIN { print c - 0.3 }')" "$(ui_trace_value charge ' frame ')"

# --- every jump key lifts the player off the floor
y0=$(ui_trace_value y ' frame ')
for key in KP_Insert space Insert KP_0; do
    [ "$key" = KP_0 ] && xdotool key Num_Lock
    mark=$(ui_trace_mark)
    hold "$key" 0.3
    sleep 0.5
    read -r dx dz maxy <<<"$(moved "$mark")"
    ui_check "$key jumps (highest y $maxy from $y0)" gt "$maxy" "$(awk -v y="$y0" 'BEGIN { print y + 0.2 }')"
    [ "$key" = KP_0 ] && xdotool key Num_Lock
done

# --- W/A/S/D in either case walk like the arrows (heading 90: forward is +x, left is -z)
for row in "w 0.25 x +" "s 0.5 x -" "a 0.3 z -" "d 0.3 z +" "W 0.25 x +" "S 0.5 x -" "A 0.3 z -" "D 0.3 z +"; do
    read -r key secs axis sign <<<"$row"
    mark=$(ui_trace_mark)
    hold "$key" "$secs"
    read -r dx dz maxy <<<"$(moved "$mark")"
    d=$dx
    [ "$axis" = z ] && d=$dz
    ui_check "$key walks ${sign}$axis (moved $dx $dz)" gt "$(awk -v d="$d" -v s="${sign}1" 'BEGIN { print d * s }')" 0.05
done

# --- two keys of one direction: letting go of one keeps walking
xdotool keydown Up
sleep 0.15
xdotool keydown w
sleep 0.1
xdotool keyup Up
mark=$(ui_trace_mark)
sleep 0.5
read -r dx dz maxy <<<"$(moved "$mark")"
ui_check "Up and W held, Up let go: still walking (moved $dx)" gt "$dx" 0.03
xdotool keyup w
sleep 0.3
mark=$(ui_trace_mark)
sleep 0.3
read -r dx dz maxy <<<"$(moved "$mark")"
ui_check "and both let go: standing (moved $dx)" gt 0.005 "${dx#-}"
hold s 0.9

# --- a key let go while paused does not walk on after Resume
rest() # SECONDS: how far the player moves in that time, from a frame 0.6 s after Resume
{
    sleep 0.6
    local mark
    mark=$(ui_trace_mark)
    sleep "$1"
    read -r dx dz maxy <<<"$(moved "$mark")"
    awk -v x="$dx" -v z="$dz" 'BEGIN { printf "%.4f\n", sqrt(x * x + z * z) }'
}
xdotool keydown Up
sleep 0.25
xdotool key Escape
ui_wait_title "$UI_WIN" "$PAUSED_TITLE"
xdotool keyup Up
ui_menu 0 0
ui_wait_title "$UI_WIN" "$GAME_TITLE"
d=$(rest 1.0)
ui_check "Up let go in the pause: no walking after Resume (moved $d in 1 s)" gt 0.01 "$d"
hold s 0.5

xmessage -title vesk-other "another window" >/dev/null 2>&1 &
other_pid=$!
other=$(ui_wait_window vesk-other 10)
xdotool keydown Down
sleep 0.4
xdotool windowfocus "$other"
ui_check "focus loss pauses" ui_wait_title "$UI_WIN" "$PAUSED_TITLE"
xdotool keyup Down
ui_stop_pid "$other_pid"
ui_focus "$UI_WIN"
ui_menu 0 0
ui_wait_title "$UI_WIN" "$GAME_TITLE"
d=$(rest 1.0)
ui_check "Down let go in the focus-loss pause: no walking after Resume (moved $d in 1 s)" gt 0.01 "$d"
hold w 0.2

# --- no lurch on Resume: with no key down the player does not speed up. Walk, let go and
# pause in one go (the speed is kept), Resume. A Resume lands anywhere in a tick, and
# about one in five makes a frame under a millisecond: twenty rounds. "before after":
# the speed of the last frame before the pause, the fastest after Resume.
speeds()
{
    ui_trace_since "$1" 'vesk-trace: (frame|pause|game) ' | awk '
        { for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
          if ($2 == "pause") { before = speed; next }
          if ($2 == "game") { px = v["x"]; pz = v["z"]; after = 1; fastest = 0; next }
          if ($3 + 0 > 0 && px != "") {
              s = sqrt((v["x"] - px) ^ 2 + (v["z"] - pz) ^ 2) / $3
              if (after) { if (s > fastest) fastest = s } else speed = s
          }
          px = v["x"]; pz = v["z"] }
        END { printf "%.3f %.3f\n", before, fastest }'
}
lurches=0
worst=
for round in $(seq 20); do
    key=Up secs=0.4
    [ $((round % 2)) = 0 ] && key=Down secs=0.7
    mark=$(ui_trace_mark)
    xdotool keydown "$key"
    sleep "$secs"
    xdotool keyup "$key" key Escape
    ui_wait_title "$UI_WIN" "$PAUSED_TITLE"
    ui_menu 0 0
    ui_wait_title "$UI_WIN" "$GAME_TITLE"
    sleep 0.3
    read -r before fastest <<<"$(speeds "$mark")"
    # 0.2 units/s of slack: a few millimetres a frame, far below a lurch, for the small
    # slips of a player a hair above the floor.
    if ! gt "$(awk -v b="$before" 'BEGIN { print b * 1.02 + 0.2 }')" "$fastest"; then
        lurches=$((lurches + 1))
        worst="$worst round $round: $before -> $fastest;"
        ui_trace_since "$mark" 'vesk-trace: (frame|pause|game|menu) ' | cut -d' ' -f2-3,6-8 | sed 's/^/    /'
    fi
done
ui_check "20 resumes: none faster than before the pause (units/s:${worst:- none})" [ "$lurches" = 0 ]

ui_check "nothing but trace lines on stderr" eval '[ -z "$(grep -v "^vesk-trace: " "$UI_GAME_ERR")" ]'
ui_finish
