# test_sound.sh -- the game heard: OpenAL Soft records what it plays (its wave driver), and
# the recording is read back (tests/ui/hear.cpp). A hit and a wasted shot sound apart; a
# guard to the left is in the left channel, louder when nearer, muffled behind a wall; a
# pause is silent and Resume brings the guards back; seven guards and the effects stay under
# full scale with OpenAL Soft's limiter off
. "$2/tests/ui/lib.sh"
ui_init "$@"
ui_start_xvfb
HEAR="$UI_BUILD/hear"
[ -x "$HEAR" ] || { ui_fail "the hear probe is built"; ui_finish; }

# Records into $UI_TMP/NAME.wav from the next game on; the limiter off, so that what the
# game mixes reaches the file as it is.
opened() { ui_trace_lines '^vesk-trace: sound open ' | tail -n 1 | cut -d' ' -f4; }
# Seconds into the recording: now, or at the time of the last "sound NAME" trace line.
now() { awk -v t="$EPOCHREALTIME" -v o="$OPEN" 'BEGIN { printf "%.3f\n", t - o }'; }
played() { ui_trace_lines "^vesk-trace: sound $1 " | tail -n 1 | awk -v o="$OPEN" '{ printf "%.3f\n", $4 - o }'; }
# The field NAME of a probe line.
field() { echo "$2" | tr ' ' '\n' | sed -n "s/^$1=//p"; }
gt() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
# The burst of the recording that starts nearest to a time, within 0.4 s of it: under load
# OpenAL's mixer may run behind and catch up, which lays a sound earlier in the file than
# the time it was started.
burst()
{
    "$HEAR" "$REC" bursts 0.002 | awk -v t="$1" '
        { split($1, s, "="); d = s[2] - t; if (d < 0) d = -d; if (d < 0.4 && (best == "" || d < bestd)) { best = $0; bestd = d } }
        END { if (best != "") print best }'
}
quit()
{
    ui_key Escape
    ui_wait_title "$UI_WIN" "$PAUSED_TITLE"
    ui_menu 0 2
    ui_wait_exit "$UI_GAME_PID" 10
    UI_GAME_PID=
}

# --- the shots: Vesk faces a wall; a step to the left, air
ui_level shots <<'LEVEL'
size 7 4 4
heading 0
layer 0 fill #
layer 1
#######
##.####
#..@..#
#######
layer 2 fill #
layer 3 fill #
LEVEL
ui_record_sound shots
VESK_TRACE=1 ui_start_game "$UI_TMP/shots" || { ui_fail "the game starts"; ui_finish; }
OPEN=$(opened)
ui_check "the sound device opened at start" [ -n "$OPEN" ]
ui_menu 0 0
ui_wait_title "$UI_WIN" "$GAME_TITLE"
sleep 0.5
xdotool click 1
sleep 1.0
xdotool keydown a
sleep 0.6
xdotool keyup a
sleep 0.5
xdotool click 1
sleep 1.0
quit
hit=$(burst "$(played shot)")
miss=$(burst "$(played wasted)")
echo "hit: $hit"
echo "wasted: $miss"
ui_check "the hit is heard" [ -n "$hit" ]
ui_check "the wasted shot is heard" [ -n "$miss" ]
length() { awk -v a="$(field start "$1")" -v b="$(field end "$1")" 'BEGIN { printf "%.3f\n", b - a }'; }
ui_check "the hit rings on longer than the wasted shot ($(length "$hit") s against $(length "$miss") s)" \
    gt "$(length "$hit")" "$(awk -v m="$(length "$miss")" 'BEGIN { print 2 * m }')"
ui_check "the hit is bright, the wasted shot dull (high $(field high "$hit") against $(field high "$miss"))" \
    gt "$(field high "$hit")" "$(awk -v m="$(field high "$miss")" 'BEGIN { print 5 * m + 0.001 }')"

# --- two guards four cells from Vesk, at his left (-x: he faces -z) behind bars, and at
# his right behind a wall
ui_level pens <<'LEVEL'
size 11 4 5
heading 0
layer 0 fill #
layer 1
###########
###########
#v|..@..#^#
###########
###########
layer 2
###########
###########
###.....###
###########
###########
layer 3 fill #
LEVEL
ui_record_sound pens
VESK_TRACE=1 ui_start_game "$UI_TMP/pens" || { ui_fail "the game starts"; ui_finish; }
OPEN=$(opened)
ui_menu 0 0
ui_wait_title "$UI_WIN" "$GAME_TITLE"
sleep 1.2
a=$(now)
sleep 1.0
far=$("$HEAR" "$REC" window "$a" "$(now)")
xdotool keydown a
sleep 1.2
xdotool keyup a
sleep 0.5
a=$(now)
sleep 1.0
near=$("$HEAR" "$REC" window "$a" "$(now)")
ui_key Escape
ui_wait_title "$UI_WIN" "$PAUSED_TITLE"
sleep 0.3
a=$(now)
sleep 1.0
paused=$("$HEAR" "$REC" window "$a" "$(now)")
ui_menu 0 0
ui_wait_title "$UI_WIN" "$GAME_TITLE"
sleep 0.5
a=$(now)
sleep 1.0
resumed=$("$HEAR" "$REC" window "$a" "$(now)")
quit
ui_check "the recording was written ($("$HEAR" "$REC" length) s)" gt "$("$HEAR" "$REC" length)" 6

# The guards: left (open, 4 away) against right (walled, 4 away), then left 2 away.
echo "standing at the start: $far"
echo "two cells to the left: $near"
ui_check "the guard to the left is in the left channel, the walled one in the right" \
    gt "$(field left "$far")" "$(awk -v r="$(field right "$far")" 'BEGIN { print 1.4 * r }')"
ui_check "behind the wall the other guard keeps little of its highs ($(field highleft "$far") open, $(field highright "$far") walled)" \
    gt "$(field highleft "$far")" "$(awk -v r="$(field highright "$far")" 'BEGIN { print 4 * r }')"
ui_check "the left guard is louder nearer (left $(field left "$far") -> $(field left "$near"))" \
    gt "$(field left "$near")" "$(awk -v l="$(field left "$far")" 'BEGIN { print 1.4 * l }')"
ui_check "and the right one, now farther, softer (right $(field right "$far") -> $(field right "$near"))" \
    gt "$(field right "$far")" "$(field right "$near")"

# Pause and Resume.
echo "paused: $paused"
echo "resumed: $resumed"
ui_check "paused, nothing is heard (peak $(field peak "$paused"))" gt 0.0001 "$(field peak "$paused")"
ui_check "Resume brings the guards back (left $(field left "$resumed"))" \
    gt "$(field left "$resumed")" "$(awk -v l="$(field left "$near")" 'BEGIN { print 0.7 * l }')"

# --- seven guards close by behind bars (Vesk faces away from them: a shot would open the
# bars), and every effect the player can make among them
ui_level seven <<'LEVEL'
size 9 4 6
heading 180
layer 0 fill #
layer 1
#########
#vvvvvvv#
#-------#
#...@...#
#...cb..#
#########
layer 2
#########
#########
#########
#.......#
#.......#
#########
layer 3 fill #
LEVEL
ui_record_sound seven
VESK_TRACE=1 ui_start_game "$UI_TMP/seven" || { ui_fail "the game starts on seven guards"; ui_finish; }
OPEN=$(opened)
ui_menu 0 0
ui_wait_title "$UI_WIN" "$GAME_TITLE"
sleep 1.0
xdotool click 1
sleep 0.3
# Forward until the charge is taken, so that the step left runs along its row to the
# bribe however late the keys arrive on a busy machine.
xdotool keydown w
for i in $(seq 40); do
    [ -n "$(ui_trace_lines '^vesk-trace: sound charge ')" ] && break
    sleep 0.05
done
xdotool keyup w keydown a
sleep 0.8
xdotool keyup a keydown space
sleep 0.15
xdotool keyup space
sleep 1.0
xdotool click 1
sleep 0.3
xdotool keydown s
sleep 0.6
xdotool keyup s
sleep 1.0
quit
over=$("$HEAR" "$REC" over)
busy=$("$HEAR" "$REC" window 1.5 "$("$HEAR" "$REC" length)")
echo "seven guards: $over; $busy"
ui_check "seven guards are heard (rms $(field rms "$busy"))" gt "$(field rms "$busy")" 0.02
for s in shot wasted charge bribe footstep jump land; do
    ui_check "$s played among them" [ -n "$(ui_trace_lines "^vesk-trace: sound $s ")" ]
done
ui_check "no sample beyond full scale ($over)" [ "$(field over "$over")" = 0 ]
ui_finish
