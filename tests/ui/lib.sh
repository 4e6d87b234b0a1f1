# lib.sh -- shared harness for whole-program tests: Xvfb, the game, xdotool, screenshots
#
# A test script is run by CTest as `bash tests/ui/test_NAME.sh BUILD_DIR SOURCE_DIR` and
# starts with
#
#     . "$2/tests/ui/lib.sh"
#     ui_init "$@"               # dirs, temp dir, cleanup trap, tool check
#     ui_start_xvfb              # a private display; DISPLAY is exported
#     ui_fixture_dungeon         # builds tests/fixtures/dungeon-src; sets UI_DUNGEON
#     VESK_TRACE=1 ui_start_game "$UI_DUNGEON"   # sets UI_GAME_PID, UI_WIN
#     ...
#     ui_finish                  # exit status: 1 if any ui_check failed
#
# Everything started here (Xvfb, the game) is stopped by its pid when the script exits.
# Screenshots go to BUILD_DIR/ui-shots/<script name>/ and are kept for a look afterwards.
#
# Variables set:
#   UI_BUILD UI_SRC     the two arguments, as absolute paths
#   UI_TMP              a private temp dir (removed on exit)
#   XDG_CONFIG_HOME     exported as UI_TMP/config: the game keeps its options there, never
#                       in the user's own ~/.config
#   ALSOFT_CONF         exported: OpenAL Soft's configuration, the null driver (sound mixed
#                       and dropped, nothing said on stderr whatever the machine has)
#   XDG_STATE_HOME      exported as UI_TMP/state: the game keeps its save there, never in
#                       the user's own ~/.local/state
#   LANG                exported as C.UTF-8, LANGUAGE, LC_ALL and LC_MESSAGES unset: the
#                       game speaks its own words whatever the machine's language
#   UI_SHOTS            the screenshot dir of this script
#   UI_DUNGEON          the fixture dungeon (after ui_fixture_dungeon)
#   UI_GAME_PID UI_WIN  the game's pid and its main window id (after ui_start_game)
#   UI_GAME_OUT UI_GAME_ERR   files holding the game's stdout and stderr
#   TITLE GAME_TITLE PAUSED_TITLE   the main window's titles: its name, in game mode, paused
#
# Functions (window ids are decimal, as xdotool prints them; coordinates are pixels):
#   ui_check DESC CMD...          run CMD; print "ok - DESC" or "FAIL - DESC"; count failures
#   ui_fail DESC                  count a failure with a message
#   ui_finish                     print the summary and exit 0 or 1
#   ui_start_xvfb [WxHxD]         start Xvfb on a display it picks itself (default 1024x768x24), wait
#                                 until it answers, export DISPLAY; its log is UI_TMP/xvfb.log
#   ui_start_wm openbox|twm       start that window manager on the display, by pid (UI_WM_PID)
#   ui_start_weston               after ui_start_xvfb: weston (X11 backend, as big as the Xvfb
#                                 screen) nested in it, with Xwayland. DISPLAY becomes
#                                 Xwayland's; UI_INPUT stays the Xvfb's, where xdotool sends keys
#                                 and pointer moves for weston to pass on (ui_key, ui_move,
#                                 ui_click and ui_nudge do); weston's log is UI_TMP/weston.log
#   ui_start_desktop mutter|kwin  after ui_start_xvfb: GNOME's compositor (mutter, headless, a
#                                 1024 x 768 virtual monitor) or KDE's (kwin, a virtual output
#                                 as big), with Xwayland, on a session bus of their own. DISPLAY
#                                 and UI_INPUT become Xwayland's (keys go in through XTest);
#                                 ui_move, ui_click and ui_nudge go through the compositor's
#                                 own input, as a player's mouse (ui_desktop_input)
#   ui_desktop_input STEP...      steps of tests/ui/fakeinput.cpp (kwin) or desktopbus.py
#                                 (mutter): move DX DY, to X Y, click N, button N 1|0, wait MS;
#                                 returns once the compositor has them
#   ui_fixture_dungeon [OUTDIR]   vesk-dungeon build of the fixture source (once per script)
#   ui_level NAME                 a dungeon of one level, its source on stdin, built into
#                                 UI_TMP/NAME (a failed build fails the script)
#   ui_record_sound NAME          what the game plays goes to UI_TMP/NAME.wav (OpenAL Soft's wave
#                                 driver, limiter off): sets REC and exports ALSOFT_CONF
#   ui_start_game ARGS...         start BUILD/vesk (or $UI_VESK when set, e.g. a debug
#                                 wrapper) in the background, wait for its window titled
#                                 TITLE (or PAUSED_TITLE, a game taken up) and give it the
#                                 keyboard focus
#   ui_wait_exit PID [SECS]       wait for a process started by this shell; sets UI_STATUS
#                                 to its exit status ("timeout" if it is still running)
#   ui_find_window TITLE [OTHER]  ids of the mapped or unmapped windows with exactly TITLE
#                                 (or OTHER)
#   ui_wait_window TITLE [SECS [OTHER]]  wait until one exists; prints its id
#   ui_wait_title WID TITLE [SECS]  wait until WID's title is exactly TITLE
#   ui_title WID                  the window's title
#   ui_geometry WID               "X Y W H" of the window, X Y relative to the root
#   ui_children WID               "ID X Y W H" per child window, X Y relative to WID
#   ui_move WID X Y               move the pointer to (X, Y) inside WID
#   ui_click WID X Y [BUTTON]     move there and click (default button 1)
#   ui_nudge DX DY                move the pointer by (DX, DY), as a player's hand does
#   ui_key KEY...                 xdotool key names (Escape, Up, KP_Insert, Return, ...)
#   ui_focus WID                  give WID the keyboard focus (XSetInputFocus)
#   ui_menubuttons                "ID X Y W H" of the menu bar's buttons, left to right
#   ui_menu BUTTON_INDEX ENTRY_INDEX  open the menu of the BUTTON_INDEX-th menu button
#                                 (0 = Game, 1 = Options, 2 = Help) and invoke its
#                                 ENTRY_INDEX-th entry (0 = first) with the keyboard
#   ui_cascade BUTTON ENTRY SUB   the same into the cascade at ENTRY, invoking its SUB-th entry
#   ui_shot NAME [WID]            screenshot (root window, or WID) to UI_SHOTS/NAME.png;
#                                 prints the path. Under weston the root is the Xvfb's, which
#                                 shows weston's whole output (Xwayland's own root shows nothing);
#                                 under kwin, kwin's own picture of its screen (ScreenShot2)
#   ui_pixel PNG X Y              "R G B" (0..255) of one pixel
#   ui_mean PNG X Y W H           "R G B" mean of a rectangle, rounded
#   ui_near "R G B" "R G B" TOL   true when every channel differs by at most TOL
#   ui_pointer                    "X Y" of the pointer on the root window
#   ui_grab                       the active pointer grab as "PID CONFINE_WINDOW_ID" (decimal),
#                                 from the X server's own grab log; empty when none
#   ui_grabbed                    true while some client holds a pointer grab
#   ui_cursor_pixels              number of visible pixels of the current cursor image
#   ui_wait_for SECS CMD...       retry CMD every 0.1 s until it succeeds or SECS pass
#   ui_trace_lines PATTERN        lines of the game's stderr matching an extended regex
#   ui_trace_value NAME [PATTERN] the field NAME=V of the last trace line matching
#                                 PATTERN (default: any), e.g. ui_trace_value x ' frame '
#   ui_trace_where [PATTERN]      "x y z heading pitch charge" of the last trace line matching
#                                 PATTERN: where the player stood, to compare across runs
#   ui_trace_mark                 a mark (line count of the game's stderr) for ui_trace_since
#   ui_trace_since MARK PATTERN   matching lines written after MARK
#   ui_walk KEY SECS [WARMUP]     hold KEY, wait WARMUP s (default 0.6) for the steady speed,
#                                 then print "FPS SPEED" over the next SECS of wall-clock time:
#                                 frames per second and units walked (x, z) per second, from
#                                 the frame trace lines (VESK_TRACE=1); KEY is let go after
#   ui_close WID                  ask WID to close as a window manager's close button does
#
# Needs: Xvfb, xdotool, xdpyinfo, xwininfo, import and convert (imagemagick), g++ and
# Xlib headers (for tests/ui/xprobe.cpp, built into BUILD_DIR on first use); weston and
# Xwayland for ui_start_weston, openbox or twm for ui_start_wm; for ui_start_desktop,
# mutter or kwin_wayland, dbus-daemon, python3-dbus, and for kwin wayland-scanner,
# libwayland-client and plasma-wayland-protocols (`make check-desktops` installs them).

TITLE="Spaceman Vesk in Escape from Droon"
GAME_TITLE="$TITLE (press Escape for pause and game menu)"
PAUSED_TITLE="$TITLE (paused)"
UI_FAILS=0
UI_CHECKS=0
UI_XVFB_PID=
UI_WESTON_PID=
UI_WM_PID=
UI_DESKTOP=
UI_DESKTOP_PID=
UI_DESKINPUT_PID=
UI_BUS_PID=
UI_DESKIN_FD=
UI_GAME_PID=
UI_WIN=
UI_INPUT=

ui_init()
{
    UI_BUILD=$(cd "$1" && pwd) || { echo "lib.sh: no build dir '$1'" >&2; exit 1; }
    UI_SRC=$(cd "$2" && pwd) || { echo "lib.sh: no source dir '$2'" >&2; exit 1; }
    local tool missing=
    for tool in Xvfb xdotool xdpyinfo xwininfo import convert g++; do
        command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
    done
    if [ -n "$missing" ]; then
        echo "lib.sh: missing tools:$missing (run 'make deps')" >&2
        exit 1
    fi
    UI_TMP=$(mktemp -d "${TMPDIR:-/tmp}/vesk-ui.XXXXXX")
    # The game's own words whatever language the machine speaks (test_language.sh sets its own).
    unset LANGUAGE LC_ALL LC_MESSAGES
    export LANG=C.UTF-8
    export XDG_CONFIG_HOME="$UI_TMP/config"
    # Sound through OpenAL Soft's null driver, which mixes and drops the result: the
    # same on a machine with a sound card or none (test_sound.sh records instead).
    printf '[general]\ndrivers=null\n' >"$UI_TMP/alsoft.conf"
    export ALSOFT_CONF="$UI_TMP/alsoft.conf"
    export XDG_STATE_HOME="$UI_TMP/state"
    UI_SHOTS="$UI_BUILD/ui-shots/$(basename "$0" .sh)"
    rm -rf "$UI_SHOTS"
    mkdir -p "$UI_SHOTS"
    trap ui_cleanup EXIT
    trap 'exit 130' INT TERM
    ui_build_xprobe
}

ui_cleanup()
{
    ui_stop_pid "$UI_GAME_PID"
    ui_stop_pid "$UI_WM_PID"
    ui_stop_pid "$UI_WESTON_PID"
    ui_stop_desktop
    ui_stop_pid "$UI_XVFB_PID"
    [ -n "$UI_TMP" ] && rm -rf "$UI_TMP"
}

# Stops one process we started: TERM, a short grace, then KILL.
ui_stop_pid()
{
    local pid=$1 i
    [ -n "$pid" ] || return 0
    kill -0 "$pid" 2>/dev/null || return 0
    kill -TERM "$pid" 2>/dev/null
    for i in $(seq 20); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 0
}

ui_check()
{
    local desc=$1
    shift
    UI_CHECKS=$((UI_CHECKS + 1))
    if "$@"; then
        echo "ok - $desc"
    else
        echo "FAIL - $desc"
        UI_FAILS=$((UI_FAILS + 1))
    fi
}

ui_fail()
{
    UI_CHECKS=$((UI_CHECKS + 1))
    UI_FAILS=$((UI_FAILS + 1))
    echo "FAIL - $1"
}

ui_finish()
{
    echo "$((UI_CHECKS - UI_FAILS)) of $UI_CHECKS checks passed; screenshots in $UI_SHOTS"
    if [ "$UI_FAILS" -ne 0 ] && [ -s "${UI_GAME_ERR:-/dev/null}" ]; then
        echo "--- game stderr (last 20 lines) ---"
        tail -n 20 "$UI_GAME_ERR"
    fi
    [ "$UI_FAILS" -eq 0 ] && exit 0
    exit 1
}

ui_wait_for()
{
    local secs=$1 i
    shift
    for i in $(seq $((secs * 10))); do
        "$@" && return 0
        sleep 0.1
    done
    "$@"
}

ui_build_xprobe()
{
    UI_XPROBE="$UI_BUILD/ui-xprobe"
    local src="$UI_SRC/tests/ui/xprobe.cpp"
    if [ ! -x "$UI_XPROBE" ] || [ "$src" -nt "$UI_XPROBE" ]; then
        # Built beside, then renamed: two scripts may build it at once.
        g++ -O1 -o "$UI_XPROBE.$$" "$src" -lX11 -ldl || { echo "lib.sh: cannot build xprobe" >&2; exit 1; }
        mv -f "$UI_XPROBE.$$" "$UI_XPROBE"
    fi
}

ui_start_xvfb()
{
    # The server picks a free display itself (-displayfd) and says which: a number
    # picked here could be taken by another test's server starting at the same time.
    # -noreset: by default the server resets when its last client leaves (xdpyinfo
    # below, a game stopped to start another), and a client connecting meanwhile is
    # refused ("cannot open X display"; 2 of 40 restarts under load).
    local screen=${1:-1024x768x24} no=
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$UI_TMP/xvfb.display" >"$UI_TMP/xvfb.log" 2>&1 &
    UI_XVFB_PID=$!
    if ui_wait_for 20 eval '[ -s "$UI_TMP/xvfb.display" ] || ! kill -0 "$UI_XVFB_PID" 2>/dev/null'; then
        no=$(tr -dc 0-9 <"$UI_TMP/xvfb.display")
    fi
    if [ -n "$no" ] && kill -0 "$UI_XVFB_PID" 2>/dev/null &&
        ui_wait_for 10 xdpyinfo -display ":$no" >/dev/null 2>&1; then
        export DISPLAY=":$no"
        UI_INPUT=$DISPLAY
        return 0
    fi
    ui_stop_pid "$UI_XVFB_PID"
    UI_XVFB_PID=
    echo "lib.sh: could not start Xvfb" >&2
    cat "$UI_TMP/xvfb.log" >&2
    exit 1
}

# A window manager that works on the Xvfb as a player's would. Ready once some client
# redirects the root's children (the server's own list of who wants what), and for
# openbox once it says it does EWMH, full screen among it.
ui_start_wm()
{
    case $1 in
    openbox) openbox --sm-disable >"$UI_TMP/wm.log" 2>&1 & ;;
    twm)
        # By default twm asks the player to place each new window with the pointer.
        printf 'RandomPlacement\nUsePPosition "on"\n' >"$UI_TMP/twmrc"
        twm -f "$UI_TMP/twmrc" >"$UI_TMP/wm.log" 2>&1 &
        ;;
    *) echo "lib.sh: no window manager '$1'" >&2; return 1 ;;
    esac
    UI_WM_PID=$!
    ui_wait_for 10 eval 'xwininfo -root -events 2>/dev/null | grep -q SubstructureRedirect' &&
        { [ "$1" != openbox ] || ui_wait_for 10 eval 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'; } ||
        { echo "lib.sh: $1 did not start:" >&2; cat "$UI_TMP/wm.log" >&2; return 1; }
}

ui_start_weston()
{
    local no= dir="$UI_TMP/runtime"
    read -r UI_SCREEN_W UI_SCREEN_H < <(xdpyinfo | sed -n 's/^ *dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')
    mkdir -m 700 "$dir"
    # --idle-time=0: else weston locks its screen after 300 s. The socket is in the private
    # runtime dir, so its name cannot clash with another test's.
    XDG_RUNTIME_DIR="$dir" weston --backend=x11-backend.so --use-pixman --xwayland --idle-time=0 --no-config \
        --socket=vesk-test --width="$UI_SCREEN_W" --height="$UI_SCREEN_H" --log="$UI_TMP/weston.log" \
        >/dev/null 2>&1 &
    UI_WESTON_PID=$!
    # Weston names Xwayland's display in its log; the server starts with its first client.
    ui_wait_for 20 eval 'grep -q "xserver listening on display" "$UI_TMP/weston.log" 2>/dev/null || ! kill -0 "$UI_WESTON_PID" 2>/dev/null'
    no=$(sed -n 's/.*xserver listening on display :\([0-9]*\).*/\1/p' "$UI_TMP/weston.log" 2>/dev/null | head -n 1)
    if [ -n "$no" ] && ui_wait_for 20 xdpyinfo -display ":$no" >/dev/null 2>&1; then
        export DISPLAY=":$no"
        return 0
    fi
    echo "lib.sh: could not start weston with Xwayland" >&2
    cat "$UI_TMP/weston.log" >&2
    ui_stop_pid "$UI_WESTON_PID"
    UI_WESTON_PID=
    exit 1
}

# A session bus, the compositor on it and its input tool, all by pid; Xwayland is the
# compositor's child and ends with it.
ui_start_desktop()
{
    local desk=$1 dir="$UI_TMP/runtime-$1" no= auth=
    mkdir -m 700 "$dir"
    # Nothing of the desktop this runs in, nor of the last one started here.
    unset WAYLAND_DISPLAY XAUTHORITY
    rm -f "$UI_TMP/bus"
    dbus-daemon --session --nofork --print-address=3 3>"$UI_TMP/bus" >/dev/null 2>&1 &
    UI_BUS_PID=$!
    ui_wait_for 10 [ -s "$UI_TMP/bus" ] || { echo "lib.sh: no session bus" >&2; return 1; }
    export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$UI_TMP/bus") XDG_RUNTIME_DIR=$dir
    UI_DESKTOP=$desk
    case $desk in
    mutter)
        # It takes the first free display from :0 up for Xwayland and says which.
        mutter --headless --wayland --virtual-monitor 1024x768 >"$UI_TMP/mutter.log" 2>&1 &
        UI_DESKTOP_PID=$!
        ui_wait_for 30 eval 'grep -q "Using public X11 display" "$UI_TMP/mutter.log" || ! kill -0 "$UI_DESKTOP_PID" 2>/dev/null'
        no=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$UI_TMP/mutter.log" | head -n 1)
        auth=$(ls "$dir"/.mutter-Xwaylandauth.* 2>/dev/null | head -n 1)
        ;;
    kwin)
        # A copy: the container refuses the cap_sys_resource file capability of the
        # installed binary. Unknown clients (our input tool, ScreenShot2) are let in.
        # Its first client (here a shell) is told Xwayland's display.
        cp "$(command -v kwin_wayland)" "$UI_TMP/kwin_wayland"
        KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 \
            "$UI_TMP/kwin_wayland" --virtual --xwayland --width 1024 --height 768 --socket vesk-test \
            "sh -c 'echo \"\$DISPLAY \$XAUTHORITY\" >$UI_TMP/kwin.display.new && mv $UI_TMP/kwin.display.new $UI_TMP/kwin.display'" \
            >"$UI_TMP/kwin.log" 2>&1 &
        UI_DESKTOP_PID=$!
        ui_wait_for 30 eval '[ -s "$UI_TMP/kwin.display" ] || ! kill -0 "$UI_DESKTOP_PID" 2>/dev/null'
        read -r no auth <"$UI_TMP/kwin.display" 2>/dev/null
        export WAYLAND_DISPLAY=vesk-test
        ui_build_fakeinput || return 1
        ;;
    *) echo "lib.sh: no desktop '$desk'" >&2; return 1 ;;
    esac
    [ -n "$auth" ] && export XAUTHORITY=$auth
    if [ -z "$no" ] || ! ui_wait_for 20 xdpyinfo -display "$no" >/dev/null 2>&1; then
        echo "lib.sh: $desk did not start with Xwayland:" >&2
        tail -n 20 "$UI_TMP/$desk.log" >&2
        return 1
    fi
    export DISPLAY=$no
    UI_INPUT=$DISPLAY
    # One input device all along, as a player's mouse stays plugged in: the tool reads
    # steps from a pipe this shell keeps open, and says "ok" after each line.
    rm -f "$UI_TMP/deskin"
    mkfifo "$UI_TMP/deskin"
    : >"$UI_TMP/deskout"
    if [ "$desk" = kwin ]; then
        "$UI_FAKEINPUT" <"$UI_TMP/deskin" >>"$UI_TMP/deskout" 2>"$UI_TMP/deskinput.log" &
    else
        /usr/bin/python3 "$UI_SRC/tests/ui/desktopbus.py" mutter <"$UI_TMP/deskin" >>"$UI_TMP/deskout" 2>"$UI_TMP/deskinput.log" &
    fi
    UI_DESKINPUT_PID=$!
    exec {UI_DESKIN_FD}>"$UI_TMP/deskin"
    ui_desktop_input wait 0 || { echo "lib.sh: $desk's input tool:" >&2; cat "$UI_TMP/deskinput.log" >&2; return 1; }
}

ui_desktop_input()
{
    local n
    n=$(wc -l <"$UI_TMP/deskout")
    echo "$*" >&"$UI_DESKIN_FD" || return 1
    ui_wait_for 10 eval '[ "$(wc -l <"$UI_TMP/deskout")" -gt "$n" ]'
}

ui_stop_desktop()
{
    [ -n "$UI_DESKIN_FD" ] && exec {UI_DESKIN_FD}>&-
    UI_DESKIN_FD=
    ui_stop_pid "$UI_DESKINPUT_PID"
    ui_stop_pid "$UI_DESKTOP_PID"
    ui_stop_pid "$UI_BUS_PID"
    UI_DESKINPUT_PID= UI_DESKTOP_PID= UI_BUS_PID= UI_DESKTOP=
    unset WAYLAND_DISPLAY XAUTHORITY
}

# kwin's fake-input client, its protocol code made from plasma-wayland-protocols' XML.
ui_build_fakeinput()
{
    UI_FAKEINPUT="$UI_BUILD/ui-fakeinput"
    local src="$UI_SRC/tests/ui/fakeinput.cpp" xml=/usr/share/plasma-wayland-protocols/fake-input.xml
    local gen="$UI_TMP/fakeinput-gen"
    [ -x "$UI_FAKEINPUT" ] && [ ! "$src" -nt "$UI_FAKEINPUT" ] && return 0
    mkdir -p "$gen"
    wayland-scanner client-header "$xml" "$gen/fake-input-client-protocol.h" &&
        wayland-scanner private-code "$xml" "$gen/fake-input-protocol.c" &&
        gcc -c -O1 -o "$gen/fake-input-protocol.o" "$gen/fake-input-protocol.c" &&
        g++ -std=c++20 -O1 -I"$gen" -o "$UI_FAKEINPUT.$$" "$src" "$gen/fake-input-protocol.o" -lwayland-client &&
        mv -f "$UI_FAKEINPUT.$$" "$UI_FAKEINPUT" || { echo "lib.sh: cannot build fakeinput" >&2; return 1; }
}

ui_level()
{
    rm -rf "$UI_TMP/src"
    mkdir -p "$UI_TMP/src/levels"
    cat >"$UI_TMP/src/levels/1-$1.lvl"
    "$UI_BUILD/vesk-dungeon" build "$UI_TMP/src" "$UI_TMP/$1" >"$UI_TMP/build.log" 2>&1 ||
        { cat "$UI_TMP/build.log"; ui_fail "the level $1 builds"; ui_finish; }
}

ui_record_sound()
{
    REC="$UI_TMP/$1.wav"
    printf '[general]\ndrivers=wave\noutput-limiter=false\n[wave]\nfile=%s\n' "$REC" >"$UI_TMP/$1.conf"
    export ALSOFT_CONF="$UI_TMP/$1.conf"
}

ui_fixture_dungeon()
{
    UI_DUNGEON=${1:-$UI_TMP/dungeon}
    if [ ! -d "$UI_SRC/tests/fixtures/dungeon-src" ]; then
        echo "lib.sh: no fixture source at tests/fixtures/dungeon-src" >&2
        exit 1
    fi
    rm -rf "$UI_DUNGEON"
    "$UI_BUILD/vesk-dungeon" build "$UI_SRC/tests/fixtures/dungeon-src" "$UI_DUNGEON" >"$UI_TMP/dungeon.log" 2>&1 || {
        echo "lib.sh: vesk-dungeon build failed:" >&2
        cat "$UI_TMP/dungeon.log" >&2
        exit 1
    }
}

ui_start_game()
{
    UI_GAME_OUT="$UI_TMP/game.out"
    UI_GAME_ERR="$UI_TMP/game.err"
    "${UI_VESK:-$UI_BUILD/vesk}" "$@" >"$UI_GAME_OUT" 2>"$UI_GAME_ERR" &
    UI_GAME_PID=$!
    # A game taken up from the save opens with the paused title.
    UI_WIN=$(ui_wait_window "$TITLE" 20 "$PAUSED_TITLE") || {
        echo "lib.sh: the game window did not appear on $DISPLAY" >&2
        cat "$UI_GAME_ERR" >&2
        if ! kill -0 "$UI_XVFB_PID" 2>/dev/null; then
            echo "lib.sh: Xvfb is gone:" >&2
            cat "$UI_TMP/xvfb.log" >&2
        fi
        return 1
    }
    # The Togl area is mapped once the window has its full size.
    ui_wait_for 10 ui_window_is 800 600 "$UI_WIN" || return 1
    # There is no window manager: give the window the keyboard focus as one would,
    # so keys reach the game wherever the pointer is.
    ui_focus "$UI_WIN"
}

ui_window_is()
{
    local g
    g=$(ui_geometry "$3") || return 1
    [ "$(echo "$g" | cut -d' ' -f3-4)" = "$1 $2" ]
}

# Not in $(...): only the shell that started the process can wait for it.
ui_wait_exit()
{
    local pid=$1 secs=${2:-10} i
    UI_STATUS=timeout
    for i in $(seq $((secs * 10))); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && return 1
    wait "$pid"
    UI_STATUS=$?
}

ui_find_window()
{
    local id name
    for id in $(xdotool search --name '.' 2>/dev/null); do
        name=$(xdotool getwindowname "$id" 2>/dev/null)
        [ "$name" = "$1" ] || { [ -n "$2" ] && [ "$name" = "$2" ]; } && echo "$id"
    done
}

ui_wait_window()
{
    local title=$1 secs=${2:-10} i id
    for i in $(seq $((secs * 10))); do
        id=$(ui_find_window "$title" "$3" | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

ui_title() { [ -n "$1" ] && xdotool getwindowname "$1" 2>/dev/null; }

ui_title_is() { [ "$(ui_title "$1")" = "$2" ]; }

ui_wait_title() { ui_wait_for "${3:-10}" ui_title_is "$1" "$2"; }

# xwininfo without an id waits for a click on a window: never call it with an empty one.
ui_geometry()
{
    local info x y w h
    [ -n "$1" ] || return 1
    info=$(xwininfo -id "$1" 2>/dev/null) || return 1
    x=$(echo "$info" | sed -n 's/^ *Absolute upper-left X: *//p')
    y=$(echo "$info" | sed -n 's/^ *Absolute upper-left Y: *//p')
    w=$(echo "$info" | sed -n 's/^ *Width: *//p')
    h=$(echo "$info" | sed -n 's/^ *Height: *//p')
    echo "$x $y $w $h"
}

ui_children()
{
    [ -n "$1" ] || return 1
    # xwininfo -children prints one line per child: ID "name": (...) WxH+X+Y +AX+AY
    xwininfo -children -id "$1" 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) .* \([0-9]*\)x\([0-9]*\)+\(-*[0-9]*\)+\(-*[0-9]*\) *+.*$/\1 \4 \5 \2 \3/p' |
        while read -r id x y w h; do echo "$((id)) $x $y $w $h"; done
}

ui_move()
{
    [ -n "$UI_WESTON_PID" ] || [ -n "$UI_DESKTOP" ] || { xdotool mousemove --window "$1" "$2" "$3"; return; }
    local x y w h
    read -r x y w h <<<"$(ui_geometry "$1")"
    [ -n "$y" ] || return 1
    if [ -n "$UI_DESKTOP" ]; then
        # Until the X server has the pointer there. After the game lets the pointer go,
        # kwin shows it where capture began while the X server has it at the window's
        # centre, and a move to where kwin has it is no move: come from a pixel beside,
        # as a hand would. The wait lets the compositor put the window under it.
        local i tx=$((x + $2)) ty=$((y + $3))
        for i in 1 2 3; do
            ui_desktop_input to $((tx + 1)) "$ty" wait 50 to "$tx" "$ty" wait 200
            [ "$(ui_pointer)" = "$tx $ty" ] && return 0
        done
        return 1
    fi
    # Weston moves its cursor by the Xvfb pointer's moves and stops it at its edges: from
    # the far corner to 0 0 puts it at 0 0, wherever it was. Xwayland's windows stand on
    # the screen where their X positions say.
    DISPLAY=$UI_INPUT xdotool mousemove $((UI_SCREEN_W - 1)) $((UI_SCREEN_H - 1)) \
        mousemove 0 0 mousemove $((x + $2)) $((y + $3))
}

ui_click()
{
    ui_move "$1" "$2" "$3"
    sleep 0.05
    if [ -n "$UI_DESKTOP" ]; then ui_desktop_input click "${4:-1}"; else DISPLAY=$UI_INPUT xdotool click "${4:-1}"; fi
}

ui_nudge()
{
    if [ -n "$UI_DESKTOP" ]; then ui_desktop_input move "$1" "$2"; else DISPLAY=$UI_INPUT xdotool mousemove_relative -- "$1" "$2"; fi
}

ui_key() { DISPLAY=$UI_INPUT xdotool key --delay 30 "$@"; }

# Weston, mutter and kwin give the keyboard to the window they map, and to the one clicked.
ui_focus()
{
    [ -z "$UI_WESTON_PID" ] && [ -z "$UI_DESKTOP" ] || return 0
    xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
}

# The Tk main window "." is a child of a wrapper window; the menu bar is the child of
# "." that spans its width and is 32 pixels high.
ui_menubar()
{
    ui_children "$UI_WIN" | while read -r id x y w h; do
        if [ "$h" = 32 ] && [ "$y" = 0 ]; then echo "$id"; return; fi
        ui_children "$id" | while read -r cid cx cy cw ch; do
            if [ "$ch" = 32 ] && [ "$cy" = 0 ]; then echo "$cid"; fi
        done
    done | head -n 1
}

ui_menubuttons()
{
    local bar
    bar=$(ui_menubar)
    [ -n "$bar" ] || return 1
    ui_children "$bar" | sort -n -k2
}

# Posts menu BUTTON (0 first) and moves down to ENTRY, the keyboard grabbed.
ui_menu_post()
{
    local button=$1 entry=$2 line id x y w h n
    line=$(ui_menubuttons | sed -n "$((button + 1))p")
    [ -n "$line" ] || { echo "lib.sh: no menu button $button" >&2; return 1; }
    read -r id x y w h <<<"$line"
    # With no window manager new toplevels (help boxes) open over the menu bar.
    xdotool windowraise "$UI_WIN"
    ui_click "$id" $((w / 2)) $((h / 2))
    sleep 0.3
    # A click on a menu button posts its menu with the first entry active and the
    # keyboard grabbed; each Down moves one entry further.
    for ((n = 0; n < entry; n++)); do ui_key Down; done
}

ui_menu()
{
    ui_menu_post "$1" "$2" || return 1
    ui_key Return
}

# ui_cascade BUTTON ENTRY SUB: into the cascade at ENTRY and down to SUB.
ui_cascade()
{
    local n
    ui_menu_post "$1" "$2" || return 1
    ui_key Right
    sleep 0.2
    for ((n = 0; n < $3; n++)); do ui_key Down; done
    ui_key Return
}

ui_shot()
{
    local out="$UI_SHOTS/$1.png"
    if [ -z "$2" ] && [ "$UI_DESKTOP" = kwin ]; then
        /usr/bin/python3 "$UI_SRC/tests/ui/desktopbus.py" kwin-shot "$UI_TMP/shot.ppm" && convert "$UI_TMP/shot.ppm" "$out"
    elif [ -n "$2" ]; then import -window "$2" "$out"; else import -display "$UI_INPUT" -window root "$out"; fi
    echo "$out"
}

ui_pixel()
{
    convert "$1" -crop "1x1+$2+$3" +repage -depth 8 txt:- | sed -n '2s/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}

ui_mean()
{
    convert "$1" -crop "$4x$5+$2+$3" +repage -format '%[fx:round(255*mean.r)] %[fx:round(255*mean.g)] %[fx:round(255*mean.b)]\n' info:
}

ui_near()
{
    local a b tol=$3 i
    read -r -a a <<<"$1"
    read -r -a b <<<"$2"
    [ ${#a[@]} -eq 3 ] && [ ${#b[@]} -eq 3 ] || return 1
    for i in 0 1 2; do
        local d=$((a[i] - b[i]))
        [ "${d#-}" -le "$tol" ] || return 1
    done
}

ui_pointer() { "$UI_XPROBE" pointer; }

# The server writes its grabs to its log on the XF86LogGrabInfo key (the key event
# itself reaches the focused client, which has no binding for it). Asking with a
# grab request of our own would lift the confinement under test.
ui_grab()
{
    local log="$UI_TMP/xvfb.log" before
    before=$(wc -c <"$log")
    xdotool key XF86LogGrabInfo
    ui_wait_for 2 eval 'tail -c +$((before + 1)) "$log" | grep -q "End list of registered passive grabs"' || return 1
    local pid confine
    read -r pid confine < <(tail -c +$((before + 1)) "$log" | awk '
        /^Active grab .* on device .Virtual core pointer/ { active = 1; next }
        /^Active grab/ || /Printing all currently registered grabs/ { active = 0 }
        active && /client pid/ { pid = $3 }
        active && /confine/ { for (i = 1; i <= NF; i++) if ($i == "confine") c = $(i + 1); sub(",", "", c) }
        END { if (pid != "") print pid, (c == "" ? "0" : c) }')
    [ -n "$pid" ] && echo "$pid $((16#${confine#0x}))"
    return 0
}

ui_grabbed() { [ -n "$(ui_grab)" ]; }

ui_cursor_pixels() { "$UI_XPROBE" cursor | cut -d' ' -f3; }

ui_trace_lines() { grep -E "$1" "$UI_GAME_ERR" 2>/dev/null; }

ui_trace_value()
{
    grep -E "${2:-^vesk-trace: }" "$UI_GAME_ERR" 2>/dev/null | tail -n 1 | tr ' ' '\n' | sed -n "s/^$1=//p"
}

ui_trace_where()
{
    local v out=
    for v in x y z heading pitch charge; do out="$out $(ui_trace_value "$v" "$1")"; done
    echo "${out# }"
}

ui_trace_mark() { wc -l <"$UI_GAME_ERR"; }

ui_trace_since() { tail -n +$(($1 + 1)) "$UI_GAME_ERR" | grep -E "$2"; }

ui_walk()
{
    local key=$1 secs=$2 m1 m2 t1 t2
    xdotool keydown "$key"
    sleep "${3:-0.6}"
    m1=$(ui_trace_mark)
    t1=$(date +%s.%N)
    sleep "$secs"
    m2=$(ui_trace_mark)
    t2=$(date +%s.%N)
    xdotool keyup "$key"
    # Where the player stood at each mark: the last frame line written before it.
    head -n "$m2" "$UI_GAME_ERR" | awk -v m1="$m1" -v t="$(awk -v a="$t1" -v b="$t2" 'BEGIN { print b - a }')" '
        / frame / {
            for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
            if (NR <= m1) { x1 = v["x"]; z1 = v["z"] } else frames++
            x2 = v["x"]; z2 = v["z"]
        }
        END { printf "%.1f %.3f\n", frames / t, sqrt((x2 - x1) ^ 2 + (z2 - z1) ^ 2) / t }'
}

ui_close() { "$UI_XPROBE" close "$1"; }
