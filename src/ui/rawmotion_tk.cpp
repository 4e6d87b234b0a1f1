// rawmotion_tk.cpp -- XInput2 raw motion of the master pointer, read on a connection of our own
#include "ui/rawmotion.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <cmath>    // trunc
#include <cstdlib>  // getenv
#include <map>

#include "ui/tkapp.h"

namespace Rawmotion {

namespace {

// Tk reads its connection with XNextEvent and queues copies of the events, which
// frees a generic event's data before Tk hands the copy on; so raw events come on
// a second connection, read by a Tcl file handler.
struct rawstate {
    bool tried = false;  // open has run
    Display* display = nullptr;
    int opcode = 0;  // XInputExtension's major opcode
    int master = 0;  // the master pointer whose motion counts
    bool counting = false;
    std::map<int, bool> absolute;  // slave device id -> reports positions
    double restx = 0, resty = 0;   // fractions of a pixel not passed on yet
    std::function<void(int, int)> moved;
    std::function<void()> refused;
};
rawstate st;

bool hasabsoluteaxes(const XIDeviceInfo& d)
{
    for (int k = 0; k < d.num_classes; k++) {
        const auto* v = reinterpret_cast<const XIValuatorClassInfo*>(d.classes[k]);
        if (v->type == XIValuatorClass && v->number < 2 && v->mode == XIModeAbsolute) return true;
    }
    return false;
}

// Which devices report positions: all of them at each start, and again when an event
// comes from a device not seen then (plugged in during play). All devices, never one by
// its id: a device gone meanwhile would be an X error.
void learndevices()
{
    int n = 0;
    XIDeviceInfo* info = XIQueryDevice(st.display, XIAllDevices, &n);
    for (int i = 0; i < n; i++) st.absolute[info[i].deviceid] = hasabsoluteaxes(info[i]);
    if (info) XIFreeDeviceInfo(info);
}

bool isabsolute(int device)
{
    if (!st.absolute.count(device)) learndevices();
    return st.absolute.emplace(device, false).first->second;
}

// Reads everything queued; the batch's whole pixels go to moved.
void readevents(ClientData, int)
{
    Tkapp::guarded([] {
        double dx = 0, dy = 0;
        bool positions = false;
        while (XPending(st.display) > 0) {
            XEvent e;
            XNextEvent(st.display, &e);
            XGenericEventCookie* c = &e.xcookie;
            if (c->type != GenericEvent || c->extension != st.opcode || !XGetEventData(st.display, c))
                continue;
            if (c->evtype == XI_RawMotion && st.counting) {
                const auto* r = static_cast<const XIRawEvent*>(c->data);
                if (isabsolute(r->sourceid)) {
                    positions = true;
                } else {
                    const double* v = r->valuators.values;
                    for (int axis = 0; axis < 2 && axis < r->valuators.mask_len * 8; axis++) {
                        if (!XIMaskIsSet(r->valuators.mask, axis)) continue;
                        (axis == 0 ? dx : dy) += *v++;
                    }
                }
            }
            XFreeEventData(st.display, c);
        }
        if (!st.counting) return;
        if (positions) {
            stop();
            st.refused();
            return;
        }
        st.restx += dx;
        st.resty += dy;
        const int x = static_cast<int>(std::trunc(st.restx)), y = static_cast<int>(std::trunc(st.resty));
        st.restx -= x;
        st.resty -= y;
        if (x != 0 || y != 0) st.moved(x, y);
    });
}

void open()
{
    st.tried = true;
    if (std::getenv("VESK_NO_RAWMOTION")) return;
    Display* tk = Tk_Display(Tkapp::top());
    Display* d = XOpenDisplay(DisplayString(tk));
    if (!d) return;
    int opcode = 0, event = 0, error = 0, major = 2, minor = 2;
    // 2.1 and later deliver raw events whoever holds a grab, so also under our own.
    if (!XQueryExtension(d, "XInputExtension", &opcode, &event, &error) ||
        XIQueryVersion(d, &major, &minor) != Success || major < 2 || (major == 2 && minor < 2) ||
        !XIGetClientPointer(tk, None, &st.master)) {
        XCloseDisplay(d);
        return;
    }
    st.display = d;
    st.opcode = opcode;
    Tcl_CreateFileHandler(ConnectionNumber(d), TCL_READABLE, readevents, nullptr);
}

void select(bool on)
{
    unsigned char bits[XIMaskLen(XI_RawMotion)] = {};
    if (on) XISetMask(bits, XI_RawMotion);
    XIEventMask mask{st.master, sizeof bits, bits};
    XISelectEvents(st.display, DefaultRootWindow(st.display), &mask, 1);
    // Whatever the server sent before this is no move of this game mode's.
    XSync(st.display, False);
    st.counting = false;
    readevents(nullptr, 0);
}

}  // namespace

bool start(std::function<void(int, int)> moved, std::function<void()> refused)
{
    if (!st.tried) open();
    if (!st.display) return false;
    st.absolute.clear();
    learndevices();
    select(true);
    st.moved = std::move(moved);
    st.refused = std::move(refused);
    st.restx = st.resty = 0;
    st.counting = true;
    return true;
}

void stop()
{
    if (!st.counting) return;
    select(false);
}

}  // namespace Rawmotion
