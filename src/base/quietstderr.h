// quietstderr.h -- standard error sent nowhere while a library that writes its own complaints there works
#pragma once

namespace Quietstderr {

// While one lives, whatever is written on file descriptor 2 is dropped; the
// old standard error comes back when it goes.
struct quiet {
    int saved = -1;
    quiet();
    ~quiet();
    quiet(const quiet&) = delete;
    quiet& operator=(const quiet&) = delete;
};

}  // namespace Quietstderr
