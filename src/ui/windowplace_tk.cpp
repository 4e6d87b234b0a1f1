// windowplace_tk.cpp -- telling Tk where its main window is when the window manager does not
#include "ui/windowplace.h"

#include <X11/Xlib.h>

#include <algorithm>  // find
#include <vector>

#include "ui/tkapp.h"

namespace Windowplace {

namespace {

struct placestate {
    Window wrapper = None;          // Tk's wrapper round "."; the manager frames it
    std::vector<Window> ancestors;  // the frames round the wrapper, below the root
};
placestate st;

// The window may go at any time (the player closes it): errors of our own requests
// are no fault of the game's.
int ignore(ClientData, XErrorEvent*) { return 0; }

Window parentof(Display* d, Window w)
{
    Window root = None, parent = None, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n)) return None;
    if (children) XFree(children);
    return parent == root ? None : parent;
}

// A frame's move sends us a ConfigureNotify of the frame itself; the wrapper, whose
// place in its frame stays, hears nothing.
void watchframes(Display* d)
{
    st.ancestors.clear();
    for (Window w = parentof(d, st.wrapper); w != None; w = parentof(d, w)) {
        XSelectInput(d, w, StructureNotifyMask);
        st.ancestors.push_back(w);
    }
}

// What a window manager sends when it moves a framed window: the wrapper's place on
// the screen, in a synthetic event. Sent only when Tk's idea is wrong.
void tell(Display* d)
{
    Tk_Window top = Tkapp::top();
    const Window root = RootWindowOfScreen(Tk_Screen(top));
    int x = 0, y = 0, tx = 0, ty = 0, wx = 0, wy = 0;
    Window child = None;
    XWindowAttributes a;
    if (!ask(x, y)) return;
    Tk_GetRootCoords(top, &tx, &ty);
    if (x == tx && y == ty) return;
    if (!XTranslateCoordinates(d, st.wrapper, root, 0, 0, &wx, &wy, &child) ||
        !XGetWindowAttributes(d, st.wrapper, &a))
        return;
    XEvent e{};
    e.xconfigure.type = ConfigureNotify;
    e.xconfigure.serial = NextRequest(d);
    e.xconfigure.send_event = True;
    e.xconfigure.display = d;
    e.xconfigure.event = st.wrapper;
    e.xconfigure.window = st.wrapper;
    e.xconfigure.x = wx;
    e.xconfigure.y = wy;
    e.xconfigure.width = a.width;
    e.xconfigure.height = a.height;
    e.xconfigure.border_width = a.border_width;
    e.xconfigure.above = None;
    e.xconfigure.override_redirect = False;
    // At the head of the queue: a click that came with the move posts its menu after it.
    Tk_QueueWindowEvent(&e, TCL_QUEUE_HEAD);
}

int onevent(ClientData, XEvent* e)
{
    Tk_Window top = Tkapp::top();
    if (!top || Tk_WindowId(top) == None) return 0;
    Display* d = Tk_Display(top);
    if (e->xany.display != d) return 0;
    const bool reparented = e->type == ReparentNotify;
    const bool framemoved = e->type == ConfigureNotify &&
                            std::find(st.ancestors.begin(), st.ancestors.end(), e->xconfigure.window) !=
                                st.ancestors.end();
    if (!reparented && !framemoved) return 0;
    Tk_ErrorHandler h = Tk_CreateErrorHandler(d, -1, -1, -1, ignore, nullptr);
    if (st.wrapper == None) st.wrapper = parentof(d, Tk_WindowId(top));
    if (reparented && e->xreparent.window == st.wrapper) watchframes(d);
    if (st.wrapper != None) tell(d);
    XSync(d, False);
    Tk_DeleteErrorHandler(h);
    return 0;  // Tk sees every event as before
}

}  // namespace

void keep() { Tk_CreateGenericHandler(onevent, nullptr); }

bool ask(int& x, int& y)
{
    Tk_Window top = Tkapp::top();
    if (!top || Tk_WindowId(top) == None) return false;
    Window child = None;
    return XTranslateCoordinates(Tk_Display(top), Tk_WindowId(top), RootWindowOfScreen(Tk_Screen(top)), 0, 0, &x,
                                 &y, &child);
}

}  // namespace Windowplace
