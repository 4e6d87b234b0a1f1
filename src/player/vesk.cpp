// vesk.cpp -- the player's defaults and the key, pointer and fire operations
#include "player/vesk.h"

#include <charconv>  // from_chars
#include <cmath>     // fabs

namespace Vesk {

// Every field takes its default from veskrec, so a new player starts standing still, with 5
// chances, a full charge of 1.0 and no teleporter charges.
veskrec newvesk() { return veskrec{}; }

namespace {

// The values 0 to 7 are the column numbers of the transitions table, in the same order.
enum keyevent { k_startfwd, k_startback, k_startleft, k_startright, k_endfwd, k_endback, k_endleft, k_endright };

// New movement state for each state (row) and key event (column).
constexpr int transitions[9][8] = {
    {1, 5, 7, 3, 0, 0, 0, 0},
    {1, 5, 8, 2, 0, 1, 1, 1},
    {2, 4, 8, 2, 3, 2, 2, 1},
    {2, 4, 7, 3, 3, 3, 3, 0},
    {2, 4, 6, 4, 4, 3, 4, 5},
    {1, 5, 6, 4, 5, 0, 5, 5},
    {8, 6, 6, 4, 6, 7, 5, 6},
    {8, 6, 7, 3, 7, 7, 0, 7},
    {8, 6, 8, 2, 7, 8, 1, 8},
};

// Each movement key press or release moves the player to a new movestate, looked up in the table.
// For example: still, then startfwd, gives forward (1); startright then gives forwardright (2);
// endfwd then gives right (3); endright then gives still (0).
void apply(veskrec& v, keyevent e)
{
    // The movestate's int values 0 to 8 are used as row numbers, so the table's rows must stay in
    // the enum's order.
    v.movestate = static_cast<movestate>(transitions[static_cast<int>(v.movestate)][e]);
}

}  // namespace

void startfwd(veskrec& v) { apply(v, k_startfwd); }
void startback(veskrec& v) { apply(v, k_startback); }
void startleft(veskrec& v) { apply(v, k_startleft); }
void startright(veskrec& v) { apply(v, k_startright); }
void endfwd(veskrec& v) { apply(v, k_endfwd); }
void endback(veskrec& v) { apply(v, k_endback); }
void endleft(veskrec& v) { apply(v, k_endleft); }
void endright(veskrec& v) { apply(v, k_endright); }
void startjump(veskrec& v) { v.jumping = true; }
void endjump(veskrec& v) { v.jumping = false; }

// With sensitivity 0.15, dx 10 adds 1.5 degrees to the heading, and dy 20 takes 1.5 from the
// pitch. Only the pitch is clamped; the heading is never wrapped here.
void movemouse(veskrec& v, int dx, int dy)
{
    v.heading = v.heading + dx * v.sensitivity;
    v.pitch = v.pitch - 0.5 * v.sensitivity * dy;
    if (v.pitch < -55.0)
        v.pitch = -55.0;
    else if (v.pitch > 55.0)
        v.pitch = 55.0;
}

// A full charge of 1.0 allows two shots and leaves about 0.2. Nothing in this file refills the
// charge.
bool fire(veskrec& v)
{
    if (v.charge >= 0.4) {
        v.charge = v.charge - 0.4;
        return true;
    }
    return false;
}

}  // namespace Vesk

namespace Vesk {

eyerec get_eye(const veskrec& v) { return {v.box.x, v.box.y + 0.22, v.box.z, v.heading, v.pitch}; }

// from_chars must use up the whole word, so an empty word, "1x", " 1" or "+1" all give -1. The
// 1e-9 tolerance lets "1.50" match 1.5.
int speedindex(std::string_view word)
{
    double f = 0;
    const auto r = std::from_chars(word.data(), word.data() + word.size(), f, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != word.data() + word.size()) return -1;
    for (int i = 0; i < 5; ++i)
        if (std::fabs(f - speeds[i]) < 1e-9) return i;
    return -1;
}

}  // namespace Vesk
