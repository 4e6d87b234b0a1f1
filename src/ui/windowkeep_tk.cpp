// windowkeep_tk.cpp -- reading back what the window manager made of the window, through Tk
#include "ui/windowkeep.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>
#include <utility>

#include "ui/tkapp.h"

namespace Windowkeep {

namespace {

struct keepstate {
    // A full screen request waiting for its answer.
    Tcl_TimerToken look = nullptr;
    int looks = 0;
    bool asked = false;
    std::function<void(bool)> done;
};
keepstate ks;

constexpr int lookms = 50, looksatmost = 30;  // 1.5 s

std::string ask(std::initializer_list<std::string> words)
{
    Tkapp::evalv(words);
    return Tcl_GetStringResult(Tkapp::interp());
}

// Whether the window manager offers full screen: _NET_WM_STATE_FULLSCREEN among
// the root window's _NET_SUPPORTED. Asked before the window is mapped, Tk writes
// the state into the window's property itself and reports it as the manager's.
bool offered()
{
    Tk_Window top = Tkapp::top();
    Display* d = Tk_Display(top);
    const Atom supported = XInternAtom(d, "_NET_SUPPORTED", True);
    const Atom full = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", True);
    if (supported == None || full == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(d, RootWindowOfScreen(Tk_Screen(top)), supported, 0, 4096, False, XA_ATOM, &type,
                           &format, &n, &after, &data) == Success &&
        type == XA_ATOM && format == 32 && data) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < n && !found; ++i) found = atoms[i] == full;
    }
    if (data) XFree(data);
    return found;
}

bool fullscreen() { return ask({"wm", "attributes", ".", "-fullscreen"}) == "1" && offered(); }

void lookagain(ClientData)
{
    Tkapp::guarded([] {
        ks.look = nullptr;
        if (!Tkapp::top()) return;
        const bool now = fullscreen();
        if (now != ks.asked && ++ks.looks < looksatmost) {
            ks.look = Tcl_CreateTimerHandler(lookms, lookagain, nullptr);
            return;
        }
        std::function<void(bool)> done = std::move(ks.done);
        ks.done = nullptr;
        if (done) done(now);
    });
}

}  // namespace

void askfullscreen(bool on, std::function<void(bool)> done)
{
    Tkapp::evalv({"wm", "attributes", ".", "-fullscreen", on ? "1" : "0"});
    if (ks.look) Tcl_DeleteTimerHandler(ks.look);
    ks.asked = on;
    ks.looks = 0;
    ks.done = std::move(done);
    ks.look = Tcl_CreateTimerHandler(lookms, lookagain, nullptr);
}

}  // namespace Windowkeep
