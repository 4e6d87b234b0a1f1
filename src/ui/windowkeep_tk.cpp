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
    // The window standing still after a change.
    Tcl_TimerToken settle = nullptr;
    bool seen = false;  // mapped and noted once
    bool full = false;
    windowplacerec place;
    std::function<void(bool, const windowplacerec&)> changed;
};
keepstate ks;

constexpr int lookms = 50, looksatmost = 30;  // 1.5 s
constexpr int settlems = 500;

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

void settled(ClientData)
{
    Tkapp::guarded([] {
        ks.settle = nullptr;
        if (!Tkapp::top() || ask({"winfo", "ismapped", "."}) != "1") return;
        // A request's answer is taken first.
        if (ks.look) {
            ks.settle = Tcl_CreateTimerHandler(settlems, settled, nullptr);
            return;
        }
        const bool full = fullscreen();
        windowplacerec place = ks.place;
        if (!full && !Settings::geometry(ask({"wm", "geometry", "."}), place)) return;
        const bool first = !ks.seen;
        if (!first && full == ks.full && place == ks.place) return;
        ks.seen = true;
        ks.full = full;
        ks.place = place;
        if (!first && ks.changed) ks.changed(full, place);
    });
}

}  // namespace

void restore(const windowplacerec& w)
{
    if (w.width <= 0) return;
    const int sw = std::stoi(ask({"winfo", "screenwidth", "."}));
    const int sh = std::stoi(ask({"winfo", "screenheight", "."}));
    constexpr int margin = 64;
    const bool seen =
        w.x + w.width >= margin && w.x <= sw - margin && w.y + w.height >= margin && w.y <= sh - margin;
    Tkapp::evalv({"wm", "geometry", ".",
                  seen ? Settings::geometry(w) : std::to_string(w.width) + "x" + std::to_string(w.height)});
}

void askfullscreen(bool on, std::function<void(bool)> done)
{
    Tkapp::evalv({"wm", "attributes", ".", "-fullscreen", on ? "1" : "0"});
    if (ks.look) Tcl_DeleteTimerHandler(ks.look);
    ks.asked = on;
    ks.looks = 0;
    ks.done = std::move(done);
    ks.look = Tcl_CreateTimerHandler(lookms, lookagain, nullptr);
}

void follow(std::function<void(bool, const windowplacerec&)> changed)
{
    ks.changed = std::move(changed);
    Tkapp::command("vesk::windowconfigured", [](int, Tcl_Obj* const*) {
        if (ks.settle) Tcl_DeleteTimerHandler(ks.settle);
        ks.settle = Tcl_CreateTimerHandler(settlems, settled, nullptr);
    });
    // A binding tag of its own: game mode binds "." <Configure> and lets it go, and
    // the children, which share "."'s bindings, do not have this tag. Mapped after
    // its last configure, the window is noted all the same.
    Tkapp::eval("bindtags . [concat [bindtags .] Windowkeep]");
    Tkapp::eval("bind Windowkeep <Configure> vesk::windowconfigured");
    Tkapp::eval("bind Windowkeep <Map> vesk::windowconfigured");
}

}  // namespace Windowkeep
