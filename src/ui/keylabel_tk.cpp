// keylabel_tk.cpp -- key labels from the X server's key map (Xkb)
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <tk.h>

#include <cctype>

#include "base/tr.h"
#include "ui/keylabel.h"
#include "ui/tkapp.h"

namespace Keylabel {

namespace {

// Only "space" is renamed, to the translated "Space". A one-character symbol is put in capitals,
// so "z" becomes "Z"; longer names such as "Up" or "Return" stay as they are.
std::string shown(std::string s)
{
    if (s == "space") return _("Space");
    if (s.size() == 1) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

}  // namespace

std::string symbol(int code)
{
    Tk_Window top = Tkapp::top();
    // X key codes run from 8 to 255. Without a window, or with a code outside that range, the
    // result is empty, and of() then falls back to "code N".
    if (!top || code < 8 || code > 255) return "";
    // Group 0, level 0: the key's own label, whatever Shift or Caps Lock do now.
    const KeySym ks = XkbKeycodeToKeysym(Tk_Display(top), static_cast<KeyCode>(code), 0, 0);
    const char* s = ks == NoSymbol ? nullptr : XKeysymToString(ks);
    return s ? s : "";
}

// The name is tried as given, then all lower case, then with only its first letter in capitals:
// "UP" fails as given, but its capitalized form "Up" matches.
bool known(const std::string& sym)
{
    std::string lower = sym;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string capital = lower;
    capital[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capital[0])));
    for (const std::string& s : {sym, lower, capital})
        if (XStringToKeysym(s.c_str()) != NoSymbol) return true;
    return false;
}

std::string mousename(int button)
{
    static const char* const named[10] = {"", N_("left"), N_("middle"), N_("right"), "", "", "", "", N_("back"),
                                          N_("forward")};
    // Buttons 4 to 7 have empty entries, so they are shown by number, just as 0 or 10 are: 5 gives
    // "5", while 8 gives "back".
    return button > 0 && button < 10 && *named[button] ? _(named[button]) : std::to_string(button);
}

// A pad input wins, then a mouse button, then a key bound by symbol alone (code 0). Only after
// those is the layout asked about the key code.
std::string of(const Bindings::input& in)
{
    if (!in.pad.empty()) return Tr::format(_("Pad %s"), in.pad.c_str());
    if (in.mouse) return Tr::format(_("Mouse %s"), mousename(in.mouse).c_str());
    if (!in.code) return shown(in.sym);
    const std::string s = symbol(in.code);
    return s.empty() ? Tr::format(_("code %d"), in.code) : shown(s);
}

}  // namespace Keylabel
