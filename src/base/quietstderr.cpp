// quietstderr.cpp -- standard error sent nowhere for a while
#include "base/quietstderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace Quietstderr {

quiet::quiet()
{
    std::fflush(stderr);
    saved = ::dup(2);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0) ::dup2(null, 2);
    if (null >= 0) ::close(null);
}

quiet::~quiet()
{
    if (saved < 0) return;
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
}

}  // namespace Quietstderr
