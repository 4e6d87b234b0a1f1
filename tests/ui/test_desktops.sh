# test_desktops.sh -- the game played the same on the desktops players have: under weston
# through Xwayland (the Wayland desktops), under openbox and under twm; with more arguments,
# on those desktops instead: `make check-desktops` plays it under GNOME's mutter and KDE's
# kwin (each with Xwayland, moved through the compositor's own input), which also start
# the game with a click on Game > Start and flick left at once. On each: the window
# draws the very pixels it draws on a bare Xvfb below its menu bar; Start; moves of 10, 100 and 600 px turn
# 1.5, 15 and 90 degrees; full screen on and off in play, the pointer at the window's
# centre and 10 px turning 1.5 degrees after each; Escape pauses; the Game menu opens
# right under its button; the window manager's close ends the game with status 0. The full screen round trip again with the pointer's
# motion events counting (as where raw motion cannot be used).
. "$2/tests/ui/lib.sh"
ui_init "$@"
ui_start_xvfb
ui_fixture_dungeon
desks=${*:3}
desks=${desks:-weston openbox twm}
for desk in $desks; do
    case $desk in
    weston) tools="weston Xwayland" ;;
    mutter) tools="mutter Xwayland dbus-daemon" ;;
    kwin) tools="kwin_wayland Xwayland dbus-daemon wayland-scanner" ;;
    *) tools=$desk ;;
    esac
    for tool in $tools; do
        command -v "$tool" >/dev/null || { ui_fail "$tool is installed (make deps, or make check-desktops)"; ui_finish; }
    done
done

heading() { ui_trace_value heading; }
near() { awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN { d = a - b; exit !(d <= t && -d <= t) }'; }
turned_by() { near "$(heading)" "$(awk -v h="$1" -v d="$2" 'BEGIN { print h + d }')" 0.01; }
centre() { local x y w h; read -r x y w h <<<"$(ui_geometry "$UI_WIN")"; echo "$((x + w / 2)) $((y + h / 2))"; }
pointer_at_centre() { [ "$(ui_pointer)" = "$(centre)" ]; }
where() { ui_geometry "$UI_WIN" | cut -d' ' -f1-2; }
differing() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
# What the player sees of the window: the screen's pixels where it stands (under weston,
# what weston shows on its output; the window alone would miss Tk's menu bar).
# The menu bar's text may differ: Tk sizes its font by the screen's resolution, which
# each server reports its own way.
window_shot()
{
    local x y w h shot
    # Mutter has no picture of its whole screen for us; the window's own shows its view.
    [ "$UI_DESKTOP" = mutter ] && { ui_shot "$1" "$UI_WIN"; return; }
    read -r x y w h <<<"$(ui_geometry "$UI_WIN")"
    shot=$(ui_shot "$1-screen")
    convert "$shot" -crop "${w}x$h+$x+$y" +repage "$UI_SHOTS/$1.png"
    echo "$UI_SHOTS/$1.png"
}

# Moves the pointer by DX px to the right and checks the heading turns DX * 0.15 degrees.
turn_check()
{
    local desc=$1 dx=$2 want h0
    want=$(awk -v d="$dx" 'BEGIN { print d * 0.15 }')
    h0=$(heading)
    ui_nudge "$dx" 0
    ui_wait_for 3 turned_by "$h0" "$want"
    ui_check "$desc: $dx px turn $want degrees (got $h0 -> $(heading))" turned_by "$h0" "$want"
}

start_game()
{
    # Each round with no settings and no game kept: full screen must not carry over, and
    # each starts on the first level's start.
    XDG_CONFIG_HOME="$UI_TMP/config-$RANDOM" XDG_STATE_HOME="$UI_TMP/state-$RANDOM" ui_start_game "$UI_DUNGEON"
}

play()
{
    ui_menu 0 0
    ui_wait_title "$UI_WIN" "$GAME_TITLE" && sleep 0.3
}

# F11 in play and back, with a 10 px move after each. Full screen fills the screen where
# the window manager knows it (weston, openbox), twm ignores it.
fullscreen_round()
{
    local desk=$1 how=$2 was size
    was=$(where)
    size=$(xdpyinfo | sed -n 's/^ *dimensions: *\([0-9]*x[0-9]*\) pixels.*/\1/p' | tr x ' ')
    [ "$desk" = twm ] && size="800 600"
    ui_key F11
    ui_check "$desk, $how: F11 in play: the window is $size" ui_wait_for 5 ui_window_is $size "$UI_WIN"
    sleep 0.5
    turn_check "$desk, $how: in full screen" 10
    ui_check "$desk, $how: the pointer at the window's centre ($(centre)): $(ui_pointer)" ui_wait_for 2 pointer_at_centre
    ui_key F11
    ui_check "$desk, $how: F11 again: 800 x 600" ui_wait_for 5 ui_window_is 800 600 "$UI_WIN"
    sleep 0.5
    if [ "$desk" = weston ]; then
        # Weston's own shell puts a window back 32 px up and left of where it was after
        # full screen, and moves no X window on request (docs/DESIGN.md, Departures).
        echo "# weston put the window back at $(where); it was at $was"
    else
        ui_check "$desk, $how: back where it was ($was): $(where)" [ "$(where)" = "$was" ]
    fi
    turn_check "$desk, $how: after full screen" 10
    ui_check "$desk, $how: the pointer at the window's centre ($(centre)): $(ui_pointer)" ui_wait_for 2 pointer_at_centre
}

# Clicks the Game menu's button and checks its menu opens right under it (Tk places it by
# its own idea of where the window is); Escape closes it again.
menu_check()
{
    local id x y w h bx by bw bh menu mx my
    read -r id x y w h <<<"$(ui_menubuttons | head -n 1)"
    read -r bx by bw bh <<<"$(ui_geometry "$id")"
    ui_click "$id" $((bw / 2)) $((bh / 2))
    ui_wait_for 3 eval '[ -n "$(xdotool search --onlyvisible --class Menu 2>/dev/null)" ]'
    menu=$(xdotool search --onlyvisible --class Menu 2>/dev/null | head -n 1)
    read -r mx my w h <<<"$(ui_geometry "$menu")"
    ui_check "$1: the Game menu opens under its button ($bx $((by + bh)) or so): at $mx $my" \
        eval '[ -n "$my" ] && near "$mx" "$bx" 4 && near "$my" "$((by + bh))" 4'
    ui_key Escape
    sleep 0.3
}

# Game > Start clicked with the mouse and a flick left at once, as a player starts: the
# pointer sits where the menu's entry was, near the window's left edge, and the flick
# must turn its whole 90 degrees, not carry the pointer out of the window.
click_start()
{
    local id x y w h menu h0
    read -r id x y w h <<<"$(ui_menubuttons | head -n 1)"
    ui_click "$id" $((w / 2)) $((h / 2))
    ui_wait_for 3 eval '[ -n "$(xdotool search --onlyvisible --class Menu 2>/dev/null)" ]'
    menu=$(xdotool search --onlyvisible --class Menu 2>/dev/null | head -n 1)
    h0=$(heading)
    # A hand's click: the button held for a moment.
    ui_move "$menu" 26 12
    ui_desktop_input button 1 1 wait 80 button 1 0
    ui_nudge -300 0
    ui_nudge -300 0
    ui_wait_for 3 turned_by "$h0" -90
    ui_check "$1: Game > Start clicked, then a flick of 600 px left: 90 degrees (got $h0 -> $(heading))" turned_by "$h0" -90
    ui_check "$1: the pointer at the window's centre ($(centre)): $(ui_pointer)" ui_wait_for 2 pointer_at_centre
}

# The window manager's own close: weston's frame has its close button at the right end of
# the title bar above the window; ui_close sends what openbox's and twm's buttons send.
wm_close()
{
    local x y w h
    if [ "$1" = weston ]; then
        read -r x y w h <<<"$(ui_geometry "$UI_WIN")"
        ui_click "$UI_WIN" $((w - 14)) -14
    else
        ui_close "$UI_WIN"
    fi
}

# --- the pixels of a bare Xvfb, to compare each desktop's with
start_game || { ui_fail "the game starts on a bare Xvfb"; ui_finish; }
sleep 0.6
bare=$(window_shot bare)
convert "$bare" -crop 800x568+0+32 +repage "$UI_TMP/bare-view.png"
ui_menu 0 2
ui_wait_exit "$UI_GAME_PID" 10
UI_GAME_PID=

xvfb=$DISPLAY
for desk in $desks; do
    # Back to the bare Xvfb first.
    ui_stop_pid "$UI_WESTON_PID"
    ui_stop_pid "$UI_WM_PID"
    ui_stop_desktop
    UI_WESTON_PID= UI_WM_PID=
    export DISPLAY=$xvfb
    UI_INPUT=$xvfb
    case $desk in
    weston) ui_start_weston ;;
    mutter | kwin) ui_start_desktop "$desk" || { ui_fail "$desk starts"; continue; } ;;
    *) ui_start_wm "$desk" || { ui_fail "$desk starts"; continue; } ;;
    esac

    VESK_TRACE=1 start_game || { ui_fail "$desk: the game starts"; continue; }
    sleep 0.6
    shot=$(window_shot "$desk")
    convert "$shot" -crop 800x568+0+32 +repage "$UI_TMP/view.png"
    ui_check "$desk: the view draws the pixels of a bare Xvfb ($(differing "$UI_TMP/bare-view.png" "$UI_TMP/view.png") differ)" \
        [ "$(differing "$UI_TMP/bare-view.png" "$UI_TMP/view.png")" = 0 ]
    # Mutter's picture of the window leaves out its child windows but the GL area: the
    # menu bar's own picture there.
    [ "$desk" = mutter ] && shot=$(ui_shot "$desk-bar" "$(ui_menubar)")
    ui_check "$desk: above it, the grey menu bar (left of the start hint)" ui_near "$(ui_mean "$shot" 300 6 300 20)" "217 217 217" 3
    play
    ui_check "$desk: Start" ui_title_is "$UI_WIN" "$GAME_TITLE"
    turn_check "$desk" 10
    turn_check "$desk" 100
    turn_check "$desk, past the window's edge" 600
    fullscreen_round "$desk" "raw motion"
    ui_key Escape
    ui_check "$desk: Escape pauses" ui_wait_title "$UI_WIN" "$PAUSED_TITLE"
    menu_check "$desk"
    ui_check "$desk: nothing but trace lines on stderr" eval '[ -z "$(grep -v "^vesk-trace: " "$UI_GAME_ERR")" ]'
    wm_close "$desk"
    ui_wait_exit "$UI_GAME_PID" 10
    ui_check "$desk: the window manager's close: exit status 0 (got $UI_STATUS)" [ "$UI_STATUS" = 0 ]
    [ "$UI_STATUS" = timeout ] && ui_stop_pid "$UI_GAME_PID"
    UI_GAME_PID=

    VESK_NO_RAWMOTION=1 VESK_TRACE=1 start_game || { ui_fail "$desk: the game starts again"; continue; }
    play
    fullscreen_round "$desk" "motion events"
    ui_stop_pid "$UI_GAME_PID"
    UI_GAME_PID=

    case $desk in
    mutter | kwin)
        VESK_TRACE=1 start_game || { ui_fail "$desk: the game starts once more"; continue; }
        sleep 0.6
        click_start "$desk"
        ui_stop_pid "$UI_GAME_PID"
        UI_GAME_PID=
        ;;
    esac
done
ui_finish
