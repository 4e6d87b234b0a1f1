// refusal.h -- the level reader on bytes in memory, for tests of what it accepts and refuses
#pragma once

#include <string>
#include <vector>

#include "world/levelfile.h"

namespace testread {

using bytes = std::vector<unsigned char>;

inline levelrec decode(const bytes& b) { return Level::decode_level(b.data(), b.size()); }

// The reader's message for bytes it must refuse ("" when it accepts them).
inline std::string refusal(const bytes& b)
{
    try {
        decode(b);
    } catch (const Level::readerror& e) {
        return e.what();
    }
    return "";
}

}  // namespace testread
