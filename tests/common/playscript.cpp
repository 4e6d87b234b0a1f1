// playscript.cpp -- a level file with a script of play after it, played frame by frame with the soak's checks
#include "playscript.h"

#include <vector>

#include "../autoplay/soakcheck.h"
#include "main/game.h"
#include "scenario.h"
#include "world/levelfile.h"

namespace Playscript {

// The header is 20 bytes long, and bytes 4 to 7 hold the body length, big-endian. For example, 00
// 00 01 00 gives 256. With 300 bytes in all, 276 is returned. A length reaching past the end, or
// input shorter than 20 bytes, yields the whole size.
std::size_t levelsize(const std::uint8_t* data, std::size_t size)
{
    if (size < 20) return size;
    std::uint64_t length =
        std::uint64_t{data[4]} << 24 | std::uint64_t{data[5]} << 16 | std::uint64_t{data[6]} << 8 | data[7];
    return length < size - 20 ? static_cast<std::size_t>(20 + length) : size;
}

std::string play(levelrec level, const std::uint8_t* file, std::size_t filesize, const std::uint8_t* script,
                 std::size_t scriptsize, gamerec* end)
{
    static const double dts[8] = {1e-6, 0.001, 0.011, 0.02, 0.05, 0.1, 0.5, 2.0};
    static const scenario::key keys[5] = {scenario::key::up, scenario::key::down, scenario::key::left,
                                          scenario::key::right, scenario::key::jump};
    // Each call decodes the level file anew into a one-level list. Game::step is given this to
    // reload levels.
    auto fresh = [file, filesize] {
        std::vector<levelrec> v;
        v.push_back(Level::decode_level(file, filesize));
        return v;
    };

    gamerec g;
    g.vesk = Game::freshplayer(level);
    g.levels.push_back(std::move(level));
    Soak::checker check;
    std::size_t at = 0;
    // Reads past the end return 0, so a pointer or time operation cut short takes zeros as its
    // operands.
    auto next = [&]() -> int { return at < scriptsize ? script[at++] : 0; };
    // The frame time carries over from frame to frame until an operation changes it.
    double dt = 0.011;
    // The level as read must already hold what every frame must keep.
    check.level(g.levels.at(0), g.vesk);
    if (!check.first.empty()) return "as read: " + check.first;
    for (int frame = 0; frame < frames; ++frame) {
        if (at < scriptsize) {
            const int b = next();
            // Each frame takes at most one operation byte, plus its operands. For example, b = 16
            // gives 16 % 8 = 0, a press, of key 16 / 8 % 5 = 2, which is left.
            switch (b % 8) {
                case 0:
                    scenario::apply(g, scenario::press(0, keys[b / 8 % 5]));
                    break;
                case 1:
                    scenario::apply(g, scenario::release(0, keys[b / 8 % 5]));
                    break;
                case 2: {
                    // The casts make 255 a move of -1 pixel.
                    const int dx = static_cast<std::int8_t>(next());
                    const int dy = static_cast<std::int8_t>(next());
                    scenario::apply(g, scenario::pointer(0, dx, dy));
                    break;
                }
                case 3:
                    scenario::apply(g, scenario::shoot(0));
                    break;
                case 4:
                    dt = dts[b / 8 % 8];
                    break;
                case 5: {
                    const int hi = next(), lo = next();
                    // Ranges from (0 + 1) / 32768, about 3e-5 s, up to (65535 + 1) / 32768 = 2 s.
                    dt = (hi * 256 + lo + 1) / 32768.0;
                    break;
                }
                // Values 6 and 7 give a frame with no input.
                default:
                    break;
            }
        }
        Game::step(g, dt, fresh);
        check.level(g.levels.at(g.current), g.vesk);
        if (!check.first.empty()) return "frame " + std::to_string(frame) + ": " + check.first;
    }
    // The game is handed out only when every frame passed.
    if (end) *end = std::move(g);
    return "";
}

}  // namespace Playscript
