# test_soundfiles.sh -- sound the player can turn off, turn down or lose: "sound off" in the
# settings opens no device and records nothing, the Sound entry brings it back, Volume
# turns it down; no sound device is one line on stderr; damaged, missing, fifo and MP3 sound
# files are one line each and the game plays on; the outcome box has its sound, which stops
# with the box
. "$2/tests/ui/lib.sh"
ui_init "$@"
ui_start_xvfb
HEAR="$UI_BUILD/hear"
[ -x "$HEAR" ] || { ui_fail "the hear probe is built"; ui_finish; }
SETTINGS="$XDG_CONFIG_HOME/vesk/settings"

opened() { ui_trace_lines '^vesk-trace: sound open ' | tail -n 1 | cut -d' ' -f4; }
played() { ui_trace_lines "^vesk-trace: sound $1 " | tail -n 1 | awk -v o="$OPEN" '{ printf "%.3f\n", $4 - o }'; }
field() { echo "$2" | tr ' ' '\n' | sed -n "s/^$1=//p"; }
gt() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
now() { awk -v t="$EPOCHREALTIME" -v o="$OPEN" 'BEGIN { printf "%.3f\n", t - o }'; }
# The peak of the recording from 0.5 s before a time to 0.7 s after it: under load OpenAL's
# mixer may run behind and catch up, which lays a sound earlier in the file than the time
# it was started (nothing else sounds within a second of the sounds looked at here).
peakafter() { field peak "$("$HEAR" "$REC" window "$(awk -v t="$1" 'BEGIN { print t - 0.5 }')" "$(awk -v t="$1" 'BEGIN { print t + 0.7 }')")"; }
others() { grep -v '^vesk-trace: ' "$UI_GAME_ERR"; }
pause() { ui_key Escape; ui_wait_title "$UI_WIN" "$PAUSED_TITLE"; }
resume() { ui_menu 0 0; ui_wait_title "$UI_WIN" "$GAME_TITLE"; sleep 0.3; }
quit()
{
    ui_menu 0 2
    ui_wait_exit "$UI_GAME_PID" 10
    UI_GAME_PID=
}
# The Options menu: down to ENTRY, into its cascade and down to SUB.
cascade() { ui_cascade 1 "$1" "$2"; }
# Options: 0 Lighting ... 7 Steady pace, (separator), 8 Sound, 9 Volume (25%, 50%, 75%, 100%).

# A room with nothing that sounds by itself: Vesk faces open air.
mkdir -p "$UI_TMP/src/levels"
cat >"$UI_TMP/src/levels/1-room.lvl" <<'LEVEL'
size 6 4 6
heading 0
layer 0 fill #
layer 1
######
#....#
#....#
#.@..#
#....#
######
layer 2 fill #
layer 3 fill #
LEVEL
"$UI_BUILD/vesk-dungeon" build "$UI_TMP/src" "$UI_TMP/room" >"$UI_TMP/build.log" 2>&1 ||
    { cat "$UI_TMP/build.log"; ui_fail "the room builds"; ui_finish; }

# --- sound off in the settings: no device, nothing recorded; then on from the menu
mkdir -p "$(dirname "$SETTINGS")"
printf 'sound off\n' >"$SETTINGS"
ui_record_sound off
VESK_TRACE=1 ui_start_game "$UI_TMP/room" || { ui_fail "the game starts"; ui_finish; }
resume
xdotool keydown space
sleep 0.2
xdotool keyup space
sleep 1.0
pause
ui_check "sound off: no device was opened" [ -z "$(opened)" ]
ui_check "sound off: nothing was recorded" [ ! -e "$REC" ]
ui_menu 1 8
ui_check "the Sound entry opens the device" ui_wait_for 5 eval '[ -n "$(opened)" ]'
OPEN=$(opened)
ui_check "the setting is kept" grep -qx 'sound on' "$SETTINGS"
resume
xdotool click 1
sleep 0.8
loud=$(peakafter "$(played wasted)")
ui_check "and the next shot is heard (peak $loud)" gt "$loud" 0.05
pause
cascade 9 0
resume
xdotool click 1
sleep 0.8
soft=$(peakafter "$(played wasted)")
ui_check "Volume 25% plays the next shot 18 dB down, at an eighth ($loud -> $soft)" \
    eval "[ \"\$(ui_trace_lines '^vesk-trace: sound wasted ' | wc -l)\" = 2 ] &&
          gt $soft $(awk -v l="$loud" 'BEGIN { print l / 10 }') && gt $(awk -v l="$loud" 'BEGIN { print l / 6.3 }') $soft"
ui_check "the volume is kept" grep -qx 'volume 25' "$SETTINGS"
pause
ui_menu 1 8
ui_check "Sound off again is kept" grep -qx 'sound off' "$SETTINGS"
ui_check "nothing but trace lines on stderr" [ -z "$(others)" ]
quit
printf 'sound on\nvolume 100\n' >"$SETTINGS"

# --- no sound device: one line, and the game plays
printf '[general]\ndrivers=alsa\n[alsa]\ndevice=nosuchcard\n' >"$UI_TMP/nodevice.conf"
ALSOFT_CONF="$UI_TMP/nodevice.conf" VESK_TRACE=1 ui_start_game "$UI_TMP/room" || { ui_fail "the game starts"; ui_finish; }
resume
xdotool click 1
sleep 0.5
others >"$UI_TMP/nodevice.err"
ui_check "no device: exactly one line on stderr ($(head -c 200 "$UI_TMP/nodevice.err"))" \
    eval '[ "$(wc -l <"$UI_TMP/nodevice.err")" = 1 ] && grep -q "no sound device" "$UI_TMP/nodevice.err"'
ui_check "and the game plays (the shot spent charge)" \
    gt 0.8 "$(ui_trace_value charge ' frame ')"
pause
quit

# --- damaged, missing, fifo and MP3 sound files in the fixture dungeon: one line each, and the
# game plays, the other sounds heard (walking forward takes the first charge)
ui_fixture_dungeon
head -c 30 "$UI_DUNGEON/Data/shot.wav" >"$UI_TMP/cut" && mv "$UI_TMP/cut" "$UI_DUNGEON/Data/shot.wav"
rm "$UI_DUNGEON/Data/jump.wav"
rm "$UI_DUNGEON/Data/footstep.wav" && mkfifo "$UI_DUNGEON/Data/footstep.wav"
printf 'not a sound' >"$UI_DUNGEON/Data/wasted.wav"
# A damaged MP3: frame headers over garbage, which the MP3 decoder under libsndfile would
# decode, writing a line of its own on stderr for each bad frame.
for i in $(seq 20); do printf '\xff\xfb\x90\x64'; tail -c +$((i * 1000)) "$UI_BUILD/vesk" | head -c 413; done \
    >"$UI_DUNGEON/Data/land.wav"
ui_record_sound damaged
VESK_TRACE=1 ui_start_game "$UI_DUNGEON" || { ui_fail "the game starts with damaged sound files"; ui_finish; }
OPEN=$(opened)
others >"$UI_TMP/damaged.err"
cat "$UI_TMP/damaged.err"
ui_check "five lines, one for each file" [ "$(wc -l <"$UI_TMP/damaged.err")" = 5 ]
for f in shot jump footstep wasted land; do
    ui_check "the line naming Data/$f.wav" grep -q "^vesk: sound file Data/$f.wav .*that sound stays silent$" "$UI_TMP/damaged.err"
done
resume
xdotool keydown Up
sleep 1.0
xdotool keyup Up
xdotool click 1
sleep 0.8
ui_check "the charge is heard ($(peakafter "$(played charge)"))" gt "$(peakafter "$(played charge)")" 0.05
ui_check "the silent sounds are not played" [ -z "$(ui_trace_lines '^vesk-trace: sound (shot|wasted|footstep|jump) ')" ]
pause
quit

# --- the outcome box sounds while it is open, and stops with it
"$UI_BUILD/vesk-dungeon" build "$UI_SRC/tests/fixtures/caught-src" "$UI_TMP/caught" >"$UI_TMP/build.log" 2>&1 ||
    { cat "$UI_TMP/build.log"; ui_fail "the caught level builds"; ui_finish; }
ui_record_sound caught
VESK_TRACE=1 ui_start_game "$UI_TMP/caught" || { ui_fail "the game starts"; ui_finish; }
OPEN=$(opened)
ui_menu 0 0
dialog=$(ui_wait_window "Uh-oh" 30)
ui_check "caught: the box" [ -n "$dialog" ]
sleep 1.2
ui_check "the caught sound started with the box" [ -n "$(ui_trace_lines '^vesk-trace: sound caught ')" ]
ui_check "and was heard ($(peakafter "$(played caught)"))" gt "$(peakafter "$(played caught)")" 0.05
ui_close "$dialog"
ui_wait_for 5 eval '[ -z "$(ui_find_window "Uh-oh")" ]'
sleep 0.2
a=$(now)
sleep 0.8
after=$("$HEAR" "$REC" window "$a" "$(now)")
ui_check "after the box, silence (peak $(field peak "$after"))" gt 0.0001 "$(field peak "$after")"
quit
ui_finish
