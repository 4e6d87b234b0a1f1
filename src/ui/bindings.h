// bindings.h -- which keys do which of the player's actions, and the "bind" lines that keep them
//
// A key is named either by its position, the X key code ("key:code25", the same
// place on every layout), or by a key symbol ("key:Up", wherever the layout
// puts it; letters match in either case). The defaults are the game's own keys:
// the letters by position, so W/A/S/D stay under the same fingers on AZERTY or
// QWERTZ, the arrows, Insert and the keypad by symbol as they always were.
// A mouse button is "mouse:N" (X's numbers: 1 left, 2 middle, 3 right, 8 and 9
// the side buttons; 4 to 7 are the wheel, which is never an input). A gamepad's
// button, trigger or left stick's direction is "pad:NAME" ("pad:a",
// "pad:righttrigger", "pad:leftstick-up"; Pad::active reads them).
#pragma once

#include <array>
#include <string>
#include <vector>

namespace Bindings {

// The first five in the order of the demo's directions (Demo::direction).
enum action { forward, back, left, right, jump, fire, pause, fullscreen, actions };

struct input {
    int code = 0;     // an X key code (8..255), or 0 when named by symbol
    std::string sym;  // a key symbol's name, when code is 0 and pad empty
    std::string pad;  // a pad's input (padnames), when not empty
    int mouse = 0;    // a mouse button, when not 0
    bool operator==(const input& o) const;
};

// A line that names no input of a kind other than keys keeps that kind's defaults.
enum kind { keykind, mousekind, padkind, kinds };
kind kindof(const input& in);

using table = std::array<std::vector<input>, actions>;

// "forward", as in the bind lines; "Walk forward", as shown to the player.
const char* name(action a);
const char* title(action a);

// The game's keys as they have always been.
const table& defaults();

// The pad's inputs a bind line may name.
extern const char* const padnames[];
extern const int padinputs;

// Whether button is one a bind line may name (not the wheel's).
bool mousebutton(int button);

// "key:code25", "key:Up", "mouse:1" or "pad:a"; false when text is none of them.
bool parseinput(const std::string& text, input& out);
std::string text(const input& in);

// Takes the rest of a "bind ACTION INPUT..." line into t ("none" for no key);
// returns why it cannot be used (t then unchanged), or empty.
std::string parseline(const std::string& rest, table& t);
// "bind ..." lines for the actions whose inputs differ from the defaults.
std::string lines(const table& t);

// Whether a key event (its code and the symbol the layout gives it) is in (never a pad's).
bool matches(const input& in, int code, const std::string& sym);
// The actions a key event does, in action order (also: what a key is already bound to).
std::vector<action> actionsfor(const table& t, int code, const std::string& sym);
// The actions a mouse button does.
std::vector<action> actionsformouse(const table& t, int button);
// The actions an input is bound to: a key by matches (sym: the layout's symbol for its
// code), a mouse button or pad input by equality.
std::vector<action> actionswith(const table& t, const input& in, const std::string& sym = "");

}  // namespace Bindings
