// tr.cpp -- printf into a string, for translated formats
#include "base/tr.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace Tr {

// Formats in two passes: a measuring vsnprintf gives the length without the terminator, then a
// second pass fills a buffer one byte larger.
std::string format(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    va_list again;
    // The measuring pass uses up ap, so the filling pass needs its own copy.
    va_copy(again, ap);
    const int n = std::vsnprintf(nullptr, 0, fmt, ap);
    va_end(ap);
    std::string out;
    // A negative length (a formatting error) or zero leaves the result empty.
    if (n > 0) {
        std::vector<char> buf(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), fmt, again);
        out.assign(buf.data(), static_cast<std::size_t>(n));
    }
    va_end(again);
    return out;
}

}  // namespace Tr
