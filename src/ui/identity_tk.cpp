// identity_tk.cpp -- _NET_WM_PID and WM_CLIENT_MACHINE on the main window
#include "ui/identity.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>  // XSetWMClientMachine
#include <unistd.h>

#include "ui/tkapp.h"

namespace Identity {

namespace {

void set()
{
    Tk_Window top = Tkapp::top();
    if (!top) return;
    Display* d = Tk_Display(top);
    // The wrapper Tk puts round "." is what a window manager frames and reads
    // (`wm frame` names the manager's frame, or "." itself without one); it
    // exists once "." is mapped.
    Window root = None, wrapper = None, *children = nullptr;
    unsigned int n = 0;
    if (Tk_WindowId(top) == None || !XQueryTree(d, Tk_WindowId(top), &root, &wrapper, &children, &n)) return;
    if (children) XFree(children);
    if (wrapper == None || wrapper == root) return;
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0 && host[0]) {
        XTextProperty text;
        char* list[] = {host};
        if (XStringListToTextProperty(list, 1, &text)) {
            XSetWMClientMachine(d, wrapper, &text);
            XFree(text.value);
        }
    }
    // EWMH: the pid means something only beside the machine it runs on.
    const long pid = ::getpid();
    XChangeProperty(d, wrapper, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
}

}  // namespace

void name()
{
    Tkapp::command("vesk::identity", [](int, Tcl_Obj* const*) { set(); });
    // Tk makes the wrapper when it maps "."; its children's maps come here too.
    Tkapp::eval("bind . <Map> {+if {\"%W\" eq \".\"} vesk::identity}");
}

}  // namespace Identity
