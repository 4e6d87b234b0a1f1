// keylabel.h -- what the player's keyboard layout prints on a bound key
#pragma once

#include <string>

#include "ui/bindings.h"

namespace Keylabel {

// A key by position shows the symbol its key gives without Shift in the
// layout in use ("Z" for code 25 on AZERTY), a letter in capitals; a key by
// symbol shows its symbol ("Up", "Space"). "code N" when the layout gives
// the key nothing.
std::string of(const Bindings::input& in);
// A mouse button's part of its label: "left", "middle", "right", "back",
// "forward", else its number ("Mouse left" is of's whole label).
std::string mousename(int button);

// Whether the server knows a key symbol by that name (in any case).
bool known(const std::string& sym);

// The symbol of a key code in the layout in use, as Tk's %K names it; empty for none.
std::string symbol(int code);

}  // namespace Keylabel
