# test_options.sh -- the added Options entries (Invert mouse, Mouse speed, Brightness, Full
# screen and F11, Steady pace), kept in $XDG_CONFIG_HOME/vesk/settings across a restart; "Normal"
# brightness draws the very same pixels; bad and unwritable settings files only warn
. "$2/tests/ui/lib.sh"
ui_init "$@"
ui_start_xvfb
command -v openbox >/dev/null || { ui_fail "openbox is installed (make deps)"; ui_finish; }
export XDG_CONFIG_HOME="$UI_TMP/config"
SETTINGS="$XDG_CONFIG_HOME/vesk/settings"

# A room with nothing that moves, so paused pictures can be compared pixel by pixel.
mkdir -p "$UI_TMP/src/levels"
cat >"$UI_TMP/src/levels/1-room.lvl" <<'LEVEL'
title Room
size 6 4 6
heading 45
layer 0 fill #
layer 1
######
#....#
#.@..#
#...s#
#....#
######
layer 2
######
#....#
#....#
#....#
#....#
######
layer 3 fill #
LEVEL
"$UI_BUILD/vesk-dungeon" build "$UI_TMP/src" "$UI_TMP/room" >"$UI_TMP/build.log" 2>&1 ||
    { cat "$UI_TMP/build.log"; ui_fail "the room builds"; ui_finish; }

# An EWMH window manager, for full screen.
openbox --sm-disable >"$UI_TMP/openbox.log" 2>&1 &
WM_PID=$!
trap 'ui_stop_pid "$WM_PID"; ui_cleanup' EXIT
ui_wait_for 10 eval 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'

differing() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
brightness() { convert "$1" -colorspace gray -format '%[fx:round(1000*mean)]' info:; }
near() { awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN { d = a - b; exit !(d <= t && -d <= t) }'; }
warnings() { grep -c "settings" "$UI_GAME_ERR"; }
shot() { sleep 0.6; ui_shot "$1" "$UI_WIN"; }
# Opens the Options menu, goes down to ENTRY, into its cascade and down to SUB.
cascade() { ui_cascade 1 "$1" "$2"; }
# Options: 0 Lighting, 1 Textures, 2 Stereo, (separator), 3 Invert mouse, 4 Mouse speed,
# 5 Brightness, 6 Full screen, 7 Steady pace, (separator), 8 Sound, 9 Volume, 10 Captions,
# 11 Controls... Brightness: Normal, Brighter, Brightest.

# --- first run: nothing kept yet
VESK_TRACE=1 ui_start_game "$UI_TMP/room" || { ui_fail "the game starts"; ui_finish; }
ui_check "no settings file is written at start" [ ! -e "$SETTINGS" ]
# The entries of the Options menu last shown, as the game read them back from Tk.
entries() { ui_trace_lines '^vesk-trace: options ' | tail -n 1 | sed 's/^vesk-trace: options //; s/ heading=.*//'; }
ui_check "the Options menu has the added entries after a separator ($(entries))" \
    [ "$(entries)" = "Lighting|Textures|Stereo|---|Invert mouse|Mouse speed|Brightness|Full screen|Steady pace|---|Sound|Volume|Captions|Controls...|Invert pad look|Pad look speed|Show timer" ]
a=$(shot normal-at-start)
cascade 5 1
b=$(shot brighter)
cascade 5 2
c=$(shot brightest)
cascade 5 0
d=$(shot normal-again)
ui_check "Brighter lifts the picture ($(brightness "$a") -> $(brightness "$b"))" \
    [ "$(brightness "$b")" -gt $(($(brightness "$a") + 10)) ]
ui_check "Brightest lifts it more ($(brightness "$c"))" [ "$(brightness "$c")" -gt $(($(brightness "$b") + 5)) ]
ui_check "Normal again is the start's picture to the pixel ($(differing "$a" "$d") pixels differ)" \
    [ "$(differing "$a" "$d")" = 0 ]
ui_check "each change was written: brightness 0" grep -qx "brightness 0" "$SETTINGS"

cascade 5 2                 # Brightest
ui_menu 1 1                 # Textures off
kept=$(shot kept)
cascade 4 4                 # Mouse speed: Double
ui_menu 1 3                 # Invert mouse on
ui_menu 1 7                 # Steady pace off
read -r wx wy ww wh <<<"$(ui_geometry "$UI_WIN")"
ui_menu 1 6                 # Full screen on
ui_check "Full screen fills the screen" ui_wait_for 5 ui_window_is 1024 768 "$UI_WIN"
xdotool key F11
ui_check "F11 leaves full screen: 800 x 600 again" ui_wait_for 5 ui_window_is 800 600 "$UI_WIN"
ui_check "at the place it had ($wx $wy, now $(ui_geometry "$UI_WIN" | cut -d' ' -f1-2))" \
    eval '[ "$(ui_geometry "$UI_WIN" | cut -d" " -f1-2)" = "$wx $wy" ]'
xdotool key F11
ui_check "F11 again: full screen" ui_wait_for 5 ui_window_is 1024 768 "$UI_WIN"
ui_check "the settings file holds every change" eval \
    'grep -qx "textures off" "$SETTINGS" && grep -qx "brightness 2" "$SETTINGS" &&
     grep -qx "mousespeed 2" "$SETTINGS" && grep -qx "invertmouse on" "$SETTINGS" &&
     grep -qx "fullscreen on" "$SETTINGS" && grep -qx "lighting on" "$SETTINGS" &&
     grep -qx "steadypace off" "$SETTINGS"'
ui_check "and nothing is left of the new file it was renamed from" eval '[ -z "$(ls "$(dirname "$SETTINGS")" | grep -v "^settings$")" ]'
ui_menu 0 2
ui_wait_exit "$UI_GAME_PID" 10
ui_check "Quit exits with status 0 (got $UI_STATUS)" [ "$UI_STATUS" = 0 ]
UI_GAME_PID=
ui_check "no warning in a run with a good settings place" eval '[ -z "$(grep -v "^vesk-trace: " "$UI_GAME_ERR")" ]'

# --- second run: everything kept
VESK_TRACE=1 ui_start_game "$UI_TMP/room"
ui_check "restarted in full screen" ui_wait_for 10 ui_window_is 1024 768 "$UI_WIN"
xdotool key F11
ui_check "F11 leaves it" ui_wait_for 5 ui_window_is 800 600 "$UI_WIN"
again=$(shot kept-after-restart)
ui_check "Brightest and no textures kept: the picture before Quit to the pixel ($(differing "$kept" "$again") differ)" \
    [ "$(differing "$kept" "$again")" = 0 ]
ui_menu 0 0
ui_wait_title "$UI_WIN" "$GAME_TITLE"
sleep 0.3
h0=$(ui_trace_value heading)
p0=$(ui_trace_value pitch)
xdotool mousemove_relative 10 0
sleep 0.3
xdotool mousemove_relative 0 10
sleep 0.5
ui_check "Double speed kept: 10 px turn 3 degrees ($h0 -> $(ui_trace_value heading))" \
    near "$(ui_trace_value heading)" "$(awk -v h="$h0" 'BEGIN { print h + 3 }')" 0.01
ui_check "Invert mouse kept: 10 px down looks down by 1.5 degrees ($p0 -> $(ui_trace_value pitch))" \
    near "$(ui_trace_value pitch)" "$(awk -v p="$p0" 'BEGIN { print p + 1.5 }')" 0.01
# Steady, every frame plays whole 20 ms steps; off, the measured time of each tick.
ui_check "Steady pace off kept: frames play the measured time, not whole steps" eval \
    '[ "$(ui_trace_lines " frame " | awk "{ s = \$3 / 0.02; if (s - int(s + 0.5) > 0.01 || int(s + 0.5) - s > 0.01) n++ } END { print n + 0 }")" -gt 5 ]'
xdotool key Escape
ui_wait_title "$UI_WIN" "$PAUSED_TITLE"
ui_menu 0 2
ui_wait_exit "$UI_GAME_PID" 10
UI_GAME_PID=

# --- a garbled file: defaults for what cannot be used, one warning naming the file
printf 'brightness 7\nstereo maybe\n\001\002junk\nmousespeed 0.5\n' >"$SETTINGS"
# A new game (not the one the last run kept), so that its picture is the first start's.
XDG_STATE_HOME="$UI_TMP/state-garbled" VESK_TRACE=1 ui_start_game "$UI_TMP/room" ||
    ui_fail "the game starts with a garbled settings file"
ui_check "one warning line naming the file" eval \
    '[ "$(grep -v "^vesk-trace: " "$UI_GAME_ERR" | wc -l)" = 1 ] && grep -q "$SETTINGS" "$UI_GAME_ERR"'
garbled=$(shot garbled)
ui_check "its brightness falls back to Normal: the start's picture ($(differing "$a" "$garbled") differ)" \
    [ "$(differing "$a" "$garbled")" = 0 ]
ui_menu 0 2
ui_wait_exit "$UI_GAME_PID" 10
UI_GAME_PID=

# --- unwritable places: the game plays on, one warning however many changes. A folder
# where the settings file would be made can stop even root; a regular file as the config
# folder, or a folder as the settings file, already fails the reading, which is said at
# the start, and the first change that cannot be kept is said apart.
printf 'x' >"$UI_TMP/afile"
mkdir -p "$UI_TMP/blocked/vesk/settings.new" "$UI_TMP/afolder/vesk/settings"
for cfg in "$UI_TMP/blocked" "$UI_TMP/afile" "$UI_TMP/afolder"; do
    XDG_CONFIG_HOME="$cfg" VESK_TRACE=1 ui_start_game "$UI_TMP/room" || ui_fail "the game starts"
    atstart=$(grep -vc "^vesk-trace: " "$UI_GAME_ERR")
    [ "$cfg" = "$UI_TMP/blocked" ] && ui_check "$cfg: nothing said at the start" [ "$atstart" = 0 ]
    [ "$cfg" != "$UI_TMP/blocked" ] && ui_check "$cfg: the file that cannot be read said at the start" [ "$atstart" = 1 ]
    cascade 5 1
    cascade 5 0
    ui_menu 1 3
    sleep 0.5
    ui_check "$cfg: one warning line for three changes, naming the file: $(grep -v "^vesk-trace: " "$UI_GAME_ERR")" eval \
        '[ "$(grep -v "^vesk-trace: " "$UI_GAME_ERR" | wc -l)" = $((atstart + 1)) ] &&
         [ "$(grep -c "^vesk: settings file $cfg/vesk/settings: .*; changes are not kept$" "$UI_GAME_ERR")" = 1 ]'
    ui_menu 0 0
    ui_check "and the game plays on" ui_wait_title "$UI_WIN" "$GAME_TITLE"
    xdotool key Escape
    ui_wait_title "$UI_WIN" "$PAUSED_TITLE"
    ui_menu 0 2
    ui_wait_exit "$UI_GAME_PID" 10
    ui_check "Quit exits with status 0 (got $UI_STATUS)" [ "$UI_STATUS" = 0 ]
    UI_GAME_PID=
done
ui_finish
