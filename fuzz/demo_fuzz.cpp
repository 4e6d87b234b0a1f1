// demo_fuzz.cpp -- libFuzzer target: any bytes as a demo, read, and when it reads, played
//
// The demo reader must refuse or take every input without a crash, and what
// it takes must play (Demo::playtick, the frame driver and the world update)
// with the soak's invariants holding after every tick (tests/common/demoscript.h).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "demoscript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string fault = Demoscript::play(data, size);
    if (!fault.empty()) {
        std::fprintf(stderr, "demo fault: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
