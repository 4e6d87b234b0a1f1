// mouse_tk.cpp -- the pointer in game mode: grab, recentre, turn motion into steering
#include "ui/mouse.h"

#include <algorithm>  // max, min
#include <string>

#include "ui/mousehelp.h"
#include "ui/rawmotion.h"
#include "ui/recentre.h"
#include "ui/tkapp.h"
#include "ui/windowplace.h"

namespace Mouse {

namespace {

// The player's moves come from XInput2 raw motion (ui/rawmotion.h) when the server
// has it: warps make none, and the server never merges them away. Pointer motion
// events then only bring the pointer back inside. Without raw motion they count
// too, as ui/recentre.h sorts them from the warps' own.
struct mousestate {
    bool captured = false;  // between game_mode_on and game_mode_off
    bool commands = false;  // the Tcl commands exist
    bool raw = false;       // raw motion counts the moves in this game mode
    int rootx = 0, rooty = 0;  // the window's corner on the screen, as the server last said
    Recentre::pointerstate pointer;
    std::function<void(int, int)> move;
    std::function<void(bool, int, unsigned long)> button;
};
mousestate st;

long longarg(Tcl_Obj* obj)
{
    long v = 0;
    Tcl_GetLongFromObj(Tkapp::interp(), obj, &v);
    return v;
}

// Where the server has the window now: Tk's own idea may not have caught up yet
// (under weston, Windowplace tells it only once the frame has moved).
void askposition()
{
    if (!Windowplace::ask(st.rootx, st.rooty)) st.rootx = st.rooty = 0;
}

// The middle of the part of the window that is on the screen, which the
// pointer can reach (the whole window's centre when all of it is).
void target(int& x, int& y)
{
    Tk_Window top = Tkapp::top();
    const int rx = st.rootx, ry = st.rooty;
    const int w = Tk_Width(top), h = Tk_Height(top);
    const int sw = WidthOfScreen(Tk_Screen(top)), sh = HeightOfScreen(Tk_Screen(top));
    const int x0 = std::max(0, -rx), x1 = std::min(w, sw - rx);
    const int y0 = std::max(0, -ry), y1 = std::min(h, sh - ry);
    x = x1 > x0 ? (x0 + x1) / 2 : w / 2;
    y = y1 > y0 ? (y0 + y1) / 2 : h / 2;
}

void recentre()
{
    int x = 0, y = 0;
    target(x, y);
    Recentre::warped(st.pointer, x, y, NextRequest(Tk_Display(Tkapp::top())));
    warpmouse(x, y);
}

void motion(int x, int y, unsigned long serial)
{
    int tx = 0, ty = 0;
    target(tx, ty);
    const Recentre::step r = Recentre::motion(st.pointer, x, y, st.rootx, st.rooty, serial, tx, ty);
    if (r.moved && !st.raw) st.move(r.dx, r.dy);
    if (r.warp) recentre();
}

void makecommands()
{
    if (st.commands) return;
    st.commands = true;
    Tkapp::command("vesk::motion", [](int objc, Tcl_Obj* const objv[]) {
        if (!st.captured || objc != 6) return;
        const int x = static_cast<int>(longarg(objv[1])), y = static_cast<int>(longarg(objv[2]));
        // Each event says where the server had the window when it happened.
        st.rootx = static_cast<int>(longarg(objv[4])) - x;
        st.rooty = static_cast<int>(longarg(objv[5])) - y;
        motion(x, y, static_cast<unsigned long>(longarg(objv[3])));
    });
    // A window resized under a captured pointer moves it inside: that is no
    // move of the player's, and the centre has moved too.
    Tkapp::command("vesk::configure", [](int objc, Tcl_Obj* const objv[]) {
        if (!st.captured || objc != 2 || std::string(Tcl_GetString(objv[1])) != ".") return;
        Recentre::forget(st.pointer);
        askposition();
        recentre();
    });
    // The wheel is buttons 4 to 7 to X: scrolling does nothing.
    Tkapp::command("vesk::button", [](int objc, Tcl_Obj* const objv[]) {
        if (!st.captured || objc != 4) return;
        const int b = static_cast<int>(longarg(objv[1]));
        if (b < 4 || b > 7) st.button(longarg(objv[2]) != 0, b, static_cast<unsigned long>(longarg(objv[3])));
    });
}

}  // namespace

void game_mode_on(std::function<void(int, int)> move, std::function<void(bool, int, unsigned long)> button)
{
    makecommands();
    st.move = std::move(move);
    st.button = std::move(button);
    grabmouse();
    st.captured = true;
    Recentre::forget(st.pointer);
    // Merged motion events would hide where the warp landed among the
    // player's own moves.
    Tk_CollapseMotionEvents(Tk_Display(Tkapp::top()), 0);
    st.raw = Rawmotion::start(
        [](int dx, int dy) {
            if (st.captured) st.move(dx, dy);
        },
        [] { st.raw = false; });
    askposition();
    recentre();
    // In game mode the drawing area fills "." from its corner, so %x %y of any
    // widget inside are window coordinates.
    Tkapp::eval("bind . <Motion> {vesk::motion %x %y %# %X %Y}");
    Tkapp::eval("bind . <ButtonPress> {vesk::button %b 1 %t}");
    Tkapp::eval("bind . <ButtonRelease> {vesk::button %b 0 %t}");
    Tkapp::eval("bind . <Configure> {vesk::configure %W}");
}

void game_mode_off()
{
    if (!st.captured) return;
    releasemouse();
    if (st.raw) Rawmotion::stop();
    st.raw = false;
    st.captured = false;
    st.pointer.warping = false;
    Tk_CollapseMotionEvents(Tk_Display(Tkapp::top()), 1);
    Tkapp::eval("bind . <Motion> {vesk::nothing}");
    Tkapp::eval("bind . <ButtonPress> {vesk::nothing}");
    Tkapp::eval("bind . <ButtonRelease> {}");
    Tkapp::eval("bind . <Configure> {}");
}

}  // namespace Mouse
