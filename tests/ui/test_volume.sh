# test_volume.sh -- the Volume steps are loudness steps: 100%, 75%, 50% and 25% at 0, -6,
# -12 and -18 dB. OpenAL Soft records what it plays (its wave driver, limiter off); the
# same jump is made at each step and its level read back from the recording
# (tests/ui/hear.cpp), each within 1 dB of its aim; the captions, on, are the same at every step
. "$2/tests/ui/lib.sh"
ui_init "$@"
ui_start_xvfb
HEAR="$UI_BUILD/hear"
[ -x "$HEAR" ] || { ui_fail "the hear probe is built"; ui_finish; }

ui_level floor <<'LEVEL'
size 5 4 5
heading 0
layer 0 fill #
layer 1
#####
#...#
#.@.#
#...#
#####
layer 2
#####
#...#
#...#
#...#
#####
layer 3 fill #
LEVEL
ui_record_sound volume

mkdir -p "$XDG_CONFIG_HOME/vesk"
echo "captions on" >"$XDG_CONFIG_HOME/vesk/settings"
VESK_TRACE=1 ui_start_game "$UI_TMP/floor" || { ui_fail "the game starts"; ui_finish; }
OPEN=$(ui_trace_lines '^vesk-trace: sound open ' | tail -n 1 | cut -d' ' -f4)
ui_check "the sound device opened" [ -n "$OPEN" ]
jump()
{
    ui_menu 0 0
    ui_wait_title "$UI_WIN" "$GAME_TITLE"
    sleep 0.5
    xdotool keydown space
    sleep 0.1
    xdotool keyup space
    sleep 1.5
    ui_key Escape
    ui_wait_title "$UI_WIN" "$PAUSED_TITLE"
}
# Options entry 9 is Volume: 25%, 50%, 75%, 100%.
jump
for sub in 2 1 0; do
    ui_cascade 1 9 "$sub"
    sleep 0.3
    jump
done
ui_check "the steps were kept: volume 25" grep -qx "volume 25" "$XDG_CONFIG_HOME/vesk/settings"
ui_menu 0 2
ui_wait_exit "$UI_GAME_PID" 10
UI_GAME_PID=

# The first burst from each jump on (from 0.4 s before it: under load the mixer may lay a
# sound early, or the file start late): the jump, a second before its landing. Its peak:
# the same samples at each step but for the listener's gain.
jumps=$(ui_trace_lines '^vesk-trace: sound jump ' | awk -v o="$OPEN" '{ printf "%.3f\n", $4 - o }')
echo "jumps at" $jumps "s; bursts:"
"$HEAR" "$REC" bursts 0.0005 | tee "$UI_TMP/bursts"
peaks=()
for t in $jumps; do
    peaks+=("$(awk -v t="$t" '{ split($1, s, "="); if (s[2] > t - 0.4 && s[2] < t + 1.0) { sub("peak=", "", $3); print $3; exit } }' "$UI_TMP/bursts")")
done
ui_check "four jumps heard (${peaks[*]})" [ "$(printf '%s\n' "${peaks[@]}" | grep -c .)" = 4 ]
# Captions do not follow the Volume: each jump captioned at every step (a pause clears them).
ui_check "each jump captioned whatever the volume" [ "$(ui_trace_lines '^vesk-trace: caption \[jump\] ' | wc -l)" = 4 ]
aims=(0 -6 -12 -18)
for i in 1 2 3; do
    [ -n "${peaks[$i]}" ] && [ -n "${peaks[0]}" ] || { ui_fail "step $i has a level"; continue; }
    db=$(awk -v a="${peaks[$i]}" -v f="${peaks[0]}" 'BEGIN { printf "%.2f\n", 20 * log(a / f) / log(10) }')
    ui_check "$((100 - 25 * i))% is ${aims[$i]} dB: measured $db dB" \
        awk -v d="$db" -v a="${aims[$i]}" 'BEGIN { e = d - a; exit !(e <= 1 && -e <= 1) }'
done
ui_finish
