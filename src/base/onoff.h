// onoff.h -- the words "on" and "off" of a setting, read and written
#pragma once

#include <string_view>

namespace Onoff {

// True, with on set, when w is "on" or "off"; false for any other word.
inline bool read(std::string_view w, bool& on)
{
    if (w != "on" && w != "off") return false;
    on = w == "on";
    return true;
}

inline const char* word(bool on) { return on ? "on" : "off"; }

}  // namespace Onoff
