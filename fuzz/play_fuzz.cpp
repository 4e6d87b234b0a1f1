// play_fuzz.cpp -- libFuzzer target: a level file, and when it reads, a few hundred frames of play on it
//
// The input is a level file (its header says where it ends) followed by a
// script. The level is played through Game::step, the game's own frame, with
// keys, pointer moves, shots and frame times taken from the script; after
// every frame the soak's invariants must hold. A seed with no script plays
// still frames of 0.011 s.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "playscript.h"
#include "world/levelfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::size_t levelbytes = Playscript::levelsize(data, size);
    levelrec level;
    try {
        level = Level::decode_level(data, levelbytes);
    } catch (const Level::readerror&) {
        return 0;
    }
    std::string fault =
        Playscript::play(std::move(level), data, levelbytes, data + levelbytes, size - levelbytes);
    if (!fault.empty()) {
        std::fprintf(stderr, "play fault: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
