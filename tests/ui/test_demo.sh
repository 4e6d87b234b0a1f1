# test_demo.sh -- demos in the real game: a play recorded with the player's keys and pointer
# replays to the same place bit for bit, with the player's own input ignored; --timedemo
# prints its line; Escape stops a replay; damaged demos and files that are no regular
# file are refused with one line before anything plays
. "$2/tests/ui/lib.sh"
ui_init "$@"
ui_start_xvfb
ui_fixture_dungeon
DEMO_TITLE="$TITLE (demo: press Escape to stop)"
rec=$UI_TMP/play.demo

# Recording: the corridor, walked, turned, jumped, shot, paused and resumed, then quit.
VESK_TRACE=1 ui_start_game "$UI_DUNGEON" --record "$rec" || { ui_fail "the game starts recording"; ui_finish; }
ui_menu 0 0
ui_check "Start enters game mode" ui_wait_title "$UI_WIN" "$GAME_TITLE"
DISPLAY=$UI_INPUT xdotool keydown w
sleep 0.6
ui_nudge 30 0
sleep 0.2
ui_key space
ui_nudge -45 12
sleep 0.4
DISPLAY=$UI_INPUT xdotool click 1
sleep 0.3
DISPLAY=$UI_INPUT xdotool keyup w
ui_key Escape
ui_check "Escape pauses" ui_wait_title "$UI_WIN" "$PAUSED_TITLE"
ui_menu 0 0
ui_check "Resume" ui_wait_title "$UI_WIN" "$GAME_TITLE"
DISPLAY=$UI_INPUT xdotool keydown d
sleep 0.5
DISPLAY=$UI_INPUT xdotool keyup d
ui_nudge 0 -20
sleep 0.3
ui_key Escape
ui_wait_title "$UI_WIN" "$PAUSED_TITLE"
ui_menu 0 2
ui_wait_exit "$UI_GAME_PID" 10
ui_check "Quit ends the recording game with status 0 ($UI_STATUS)" [ "$UI_STATUS" = 0 ]
UI_GAME_PID=
recorded=$(grep -E '^vesk-trace: frame ' "$UI_GAME_ERR" | tail -n 1 | grep -oE 'x=[^ ]+ y=[^ ]+ z=[^ ]+')
ticks=$(grep -c '^tick ' "$rec")
ui_check "the demo holds the play: $ticks ticks, presses, turns, a shot, pause and resume, its end" \
    sh -c "[ $ticks -gt 50 ] && grep -qx 'press forward' '$rec' && grep -qx 'press jump' '$rec' &&
           grep -qx 'press right' '$rec' && grep -q '^turn ' '$rec' && grep -qx fire '$rec' &&
           grep -qx pause '$rec' && grep -qx resume '$rec' && grep -q '^final 0 ' '$rec' &&
           tail -n 1 '$rec' | grep -qx 'end $ticks'"

# Replay: the window plays it by itself, deaf to the player's keys and pointer, and
# ends with status 0 where the recording ended; the game compares its end bit for bit.
start_demo()
{
    UI_GAME_ERR=$UI_TMP/replay.err
    "$UI_BUILD/vesk" "$@" >"$UI_TMP/replay.out" 2>"$UI_GAME_ERR" &
    UI_GAME_PID=$!
    UI_WIN=$(ui_wait_window "$DEMO_TITLE" 20)
}
VESK_TRACE=1 start_demo "$UI_DUNGEON" --replay "$rec"
ui_check "the replay opens its window" [ -n "$UI_WIN" ]
ui_focus "$UI_WIN"
DISPLAY=$UI_INPUT xdotool keydown Up
ui_nudge 200 0
DISPLAY=$UI_INPUT xdotool click 1
sleep 0.3
DISPLAY=$UI_INPUT xdotool keyup Up
ui_shot replaying "$UI_WIN" >/dev/null
ui_wait_exit "$UI_GAME_PID" 60
ui_check "the replay ends by itself with status 0 ($UI_STATUS)" [ "$UI_STATUS" = 0 ]
UI_GAME_PID=
replayed=$(grep -E '^vesk-trace: demo end ' "$UI_GAME_ERR" | grep -oE 'x=[^ ]+ y=[^ ]+ z=[^ ]+')
ui_check "it ends where the play did ($replayed; recorded $recorded)" \
    sh -c "[ -n '$replayed' ] && [ '$replayed' = '$recorded' ] && ! grep -q 'played differently' '$UI_GAME_ERR'"
ui_check "no pause and no menu in a replay" eval '! grep -qE "^vesk-trace: (pause|menu)" "$UI_GAME_ERR"'

# The game itself notices a replay that goes another way: one tick made longer.
awk '/^tick / && !done && NR > 40 { print "tick 0.2"; done = 1; next } { print }' "$rec" >"$UI_TMP/other.demo"
start_demo "$UI_DUNGEON" --replay "$UI_TMP/other.demo"
ui_wait_exit "$UI_GAME_PID" 60
ui_check "a replay that plays otherwise ends with status 1 and says so in one line ($UI_STATUS): $(head -c 400 "$UI_GAME_ERR")" \
    sh -c "[ '$UI_STATUS' = 1 ] && [ \"\$(wc -l <'$UI_GAME_ERR')\" = 1 ] &&
           grep -q '^vesk: demo $UI_TMP/other.demo played differently from its recording: ' '$UI_GAME_ERR'"
UI_GAME_PID=

# Timing: every tick drawn at once, one line on stdout, status 0.
start_demo "$UI_DUNGEON" --timedemo "$rec"
ui_wait_exit "$UI_GAME_PID" 60
line=$(cat "$UI_TMP/replay.out")
ui_check "--timedemo prints its line and exits 0 ($UI_STATUS: $line)" \
    sh -c "[ '$UI_STATUS' = 0 ] && echo '$line' | grep -Eqx 'timedemo: $ticks frames, median [0-9.]+ ms, p95 [0-9.]+ ms, p99 [0-9.]+ ms, cpu [0-9.]+ ms per frame'"
UI_GAME_PID=

# The autoplayer's win, written as a demo, is the same play in the game: the corridor alone.
mkdir -p "$UI_TMP/alone"
cp -r "$UI_DUNGEON/Data" "$UI_DUNGEON/level0" "$UI_TMP/alone/"
"$UI_BUILD/tests/autoplay/autoplay" --dungeon "$UI_TMP/alone" --demo "$UI_TMP/won.demo" >"$UI_TMP/autoplay.log" 2>&1
ui_check "the autoplayer wins the corridor and writes its demo" \
    sh -c "grep -q 'the dungeon is won' '$UI_TMP/autoplay.log' && grep -qx 'result won' '$UI_TMP/won.demo'"
start_demo "$UI_TMP/alone" --timedemo "$UI_TMP/won.demo"
ui_wait_exit "$UI_GAME_PID" 60
ui_check "the game plays it to the same end ($UI_STATUS: $(cat "$UI_TMP/replay.out"))" \
    sh -c "[ '$UI_STATUS' = 0 ] && ! grep -q 'played differently' '$UI_GAME_ERR' && grep -q '^timedemo: ' '$UI_TMP/replay.out'"
UI_GAME_PID=

# Escape stops a replay long before its end (a demo of twenty seconds of standing).
{ sed -n 1,7p "$rec"; for i in $(seq 1000); do echo "tick 0.02"; done; } >"$UI_TMP/long.demo"
VESK_TRACE=1 start_demo "$UI_DUNGEON" --replay "$UI_TMP/long.demo"
sleep 1
ui_focus "$UI_WIN"
ui_key Escape
ui_wait_exit "$UI_GAME_PID" 10
ui_check "Escape stops the replay with status 0 ($UI_STATUS)" \
    sh -c "[ '$UI_STATUS' = 0 ] && ! grep -q 'demo end' '$UI_GAME_ERR'"
UI_GAME_PID=

# Damaged demos and what is no demo file: one line naming the file and why, status 1,
# and no window ever shown.
bad=$UI_TMP/bad
mkdir -p "$bad"
head -c $(($(wc -c <"$rec") - 3)) "$rec" >"$bad/truncated.demo"
sed '1s/.*/vesk-demo 2/' "$rec" >"$bad/version.demo"
sed 's/^dungeon .*/dungeon 0123456789abcdef/' "$rec" >"$bad/dungeon.demo"
sed '0,/^tick /s//hop\ntick /' "$rec" >"$bad/unknown.demo"
sed '0,/^tick .*/s//tick -0.011/' "$rec" >"$bad/negative.demo"
sed '0,/^tick .*/s//tick nan/' "$rec" >"$bad/nan.demo"
sed '0,/^tick .*/s//tick 1e300/' "$rec" >"$bad/huge.demo"
printf 'P6\n8 8\n255\n' >"$bad/garbled.demo"
first=$(grep -n -m 1 '^tick ' "$rec" | cut -d: -f1)
mkfifo "$bad/fifo.demo"
mkdir "$bad/dir.demo"
refused() { [ "$UI_STATUS" = 1 ] && [ "$(wc -l <"$UI_TMP/bad.err")" = 1 ] && grep -qF "$1" "$UI_TMP/bad.err"; }
# runbad OPTION FILE: the game on the fixture with it, stderr in bad.err, the status in UI_STATUS.
runbad()
{
    "$UI_BUILD/vesk" "$UI_DUNGEON" "$1" "$2" >/dev/null 2>"$UI_TMP/bad.err" &
    ui_wait_exit $! 10
}
while read -r name reason; do
    f=$bad/$name
    runbad --replay "$f"
    ui_check "$name: refused with status 1 ($UI_STATUS): $(cat "$UI_TMP/bad.err")" \
        refused "Problem reading demo $f: ${reason//LINE/line $first}"
done <<EOF
truncated.demo truncated: the last line has no end
version.demo line 1: version 2, this game reads version 1
dungeon.demo recorded on another dungeon (its digest 0123456789abcdef, this one's
unknown.demo LINE: unknown record 'hop'
negative.demo LINE: the tick's time is negative
nan.demo LINE: the tick's time is not a finite number
huge.demo LINE: the tick's time is longer than a day
garbled.demo line 1: not a demo (no vesk-demo line)
fifo.demo not a regular file: a named pipe
dir.demo not a regular file: a directory
none.demo cannot be opened: No such file or directory
EOF
ui_check "no window was shown for them" [ -z "$(ui_find_window "$DEMO_TITLE")" ]

# Recording into a named pipe must not hang the game either.
"$UI_BUILD/vesk" "$UI_DUNGEON" --record "$bad/fifo.demo" >/dev/null 2>"$UI_TMP/bad.err" &
pid=$!
ui_wait_exit "$pid" 10
ui_check "--record into a named pipe: status 1 and one line ($UI_STATUS): $(cat "$UI_TMP/bad.err")" \
    sh -c "[ '$UI_STATUS' = 1 ] && grep -qx 'vesk: cannot record the demo $bad/fifo.demo: not a regular file: a named pipe' '$UI_TMP/bad.err'"

# --record harms nothing it names. The dungeon's own files (by their names, by a link or a
# hard link, and a level file not there yet) and the state folder's are refused before
# anything is written: one line, status 1, no window.
mkdir -p "$XDG_STATE_HOME/vesk"
printf 'kept\n' >"$XDG_STATE_HOME/vesk/notes"
ln -s "$UI_DUNGEON/level1" "$UI_TMP/link.demo"
ln "$UI_DUNGEON/level1" "$UI_TMP/hard.demo"
cp -r "$UI_DUNGEON" "$UI_TMP/dungeon-before"
cp -r "$XDG_STATE_HOME" "$UI_TMP/state-before"
dungeonfile="it is one of the dungeon's files"
while read -r target reason; do
    runbad --record "$target"
    ui_check "--record $target: refused with status 1 ($UI_STATUS): $(head -c 300 "$UI_TMP/bad.err")" \
        refused "vesk: cannot record the demo $target: $reason"
done <<EOF
$UI_DUNGEON/level0 $dungeonfile
$UI_DUNGEON/titles $dungeonfile
$UI_DUNGEON/level7 $dungeonfile
$UI_DUNGEON/Data/stone.ppm $dungeonfile
$UI_DUNGEON/Data/shot.wav $dungeonfile
$UI_TMP/link.demo $dungeonfile
$UI_TMP/hard.demo $dungeonfile
$XDG_STATE_HOME/vesk/notes it is in the game's state folder
$XDG_STATE_HOME/vesk/other.demo it is in the game's state folder
EOF
ui_check "the dungeon and the state folder are as they were" \
    sh -c "diff -r '$UI_TMP/dungeon-before' '$UI_DUNGEON' && diff -r '$UI_TMP/state-before' '$XDG_STATE_HOME'"
ui_check "no window was shown for them" [ -z "$(ui_find_window "$TITLE")" ]

# A demo named takes its place only when the recording ends well: a mistyped dungeon and a
# killed game leave it as it was; the killed game's play is beside it, whole up to a tick,
# and stands in the way of the next recording to that name until it is moved.
old=$UI_TMP/old.demo
cp "$rec" "$old"
timeout 20 "$UI_BUILD/vesk" "$UI_TMP/no-such-dungeon" --record "$old" >/dev/null 2>&1
ui_check "a mistyped dungeon leaves the demo as it was" cmp -s "$rec" "$old"
ui_start_game "$UI_DUNGEON" --record "$old" || { ui_fail "the game starts recording over a demo"; ui_finish; }
ui_menu 0 0
ui_wait_title "$UI_WIN" "$GAME_TITLE"
DISPLAY=$UI_INPUT xdotool keydown w
sleep 1
kill -KILL "$UI_GAME_PID"
wait "$UI_GAME_PID" 2>/dev/null
UI_GAME_PID=
DISPLAY=$UI_INPUT xdotool keyup w
ui_check "a killed recording leaves the demo as it was" cmp -s "$rec" "$old"
start_demo "$UI_DUNGEON" --timedemo "$old.new"
ui_wait_exit "$UI_GAME_PID" 60
ui_check "and its play beside it replays ($UI_STATUS: $(cat "$UI_TMP/replay.out"))" \
    sh -c "[ '$UI_STATUS' = 0 ] && grep -q '^tick ' '$old.new' && grep -q '^timedemo: ' '$UI_TMP/replay.out'"
UI_GAME_PID=
runbad --record "$old"
ui_check "the next recording to that name is refused while it is there ($UI_STATUS): $(cat "$UI_TMP/bad.err")" \
    sh -c "[ '$UI_STATUS' = 1 ] && grep -qx 'vesk: cannot record the demo $old: $old.new is in the way (a recording cut short?); move it or remove it' '$UI_TMP/bad.err'"
rm "$old.new"
ui_start_game "$UI_DUNGEON" --record "$old" || { ui_fail "the game starts recording over a demo"; ui_finish; }
ui_menu 0 2
ui_wait_exit "$UI_GAME_PID" 10
UI_GAME_PID=
ui_check "a recording quit as usual takes the old demo's place ($UI_STATUS)" \
    sh -c "[ '$UI_STATUS' = 0 ] && ! cmp -s '$rec' '$old' && tail -n 1 '$old' | grep -qx 'end 0' && [ ! -e '$old.new' ]"
ui_finish
