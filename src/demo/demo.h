// demo.h -- demos: a play's frame times and inputs as text, read back and played through the frame driver
//
// A demo holds what the frame driver needs to play a game again: the time each
// tick handed to Game::advance and every input between ticks, in order, after a
// header that says on which dungeon, from which level and with which settings
// that change play. The format is described for anyone who writes one in
// docs/demos.md. Reading checks everything before a demo is played; playing goes
// through Demo::apply and Game::advance, the very functions live play uses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "main/game.h"

namespace Demo {

constexpr int version = 1;
// A tick longer than a day is no measured time; nothing in a play comes near.
constexpr double longesttick = 86400.0;
// Without the steady pace a tick is one world update of its time, and every
// rate divides by it: under 10 ms the game plays none (it records 0), the
// autoplayer goes down to 1 ms, and below a microsecond the sums overflow.
constexpr double shortestunsteady = 1e-6;
// The guards' draws are put back by skipping the generator ahead (0.11 s of CPU
// for the ten million allowed, measured here): bounded so that a start is quick. A recording starts where its process did, at 0.
constexpr std::uint64_t mostdraws = 10000000;
constexpr long mostturn = 1000000;  // pixels in one pointer move
constexpr std::size_t mostbytes = 64u << 20;
// Between two ticks: a player's hands give a few inputs, a pause a few more.
// Bounded so that no stretch of a demo stops the window for long (a Reset
// reads the dungeon again).
constexpr int mostinputs = 1000;
constexpr int mostresets = 10;
// What a demo takes in memory follows its records (24 bytes each), not its
// bytes: a one-word line is five. The window's 11 ms frame makes some 90
// ticks a second, and recorded play about one input for each: two million
// ticks are six hours of it, and a recording of 64 MB, at some 20 bytes a
// line, fewer than four million records. So at most 96 MB of events.
constexpr int mostticks = 2000000;
constexpr std::size_t mostevents = 2 * static_cast<std::size_t>(mostticks);

enum class direction : int { forward, back, left, right, jump };

struct eventrec {
    enum kind_t : std::uint8_t {
        press, release, turn, fire, pause, resume, reset,  // inputs
        mousespeed, invertmouse, steadypace,              // settings that change play
        tick, result,                                     // the frame driver
    } kind;
    int a = 0, b = 0;  // direction; dx, dy; speed index; on; result code
    double t = 0.0;    // tick: seconds handed to Game::advance
};

// Where a recording left the game, to check a replay against.
struct finalrec {
    int current = 0;
    double x = 0, y = 0, z = 0, heading = 0, pitch = 0, charge = 0;
    int chances = 0, charges = 0;
    std::uint64_t draws = 0;
};

struct demorec {
    std::string dungeon;    // Digest::dungeon of the dungeon it was recorded on
    int level = 0;          // the level the game starts on, with a fresh player
    int mousespeed = 2;     // index into Vesk::speeds
    bool invertmouse = false;
    bool steadypace = true;
    std::uint64_t draws = 0;  // the guards' random draws made before the start
    std::vector<eventrec> events;
    int ticks = 0;
    bool hasfinal = false;
    finalrec final;
    bool ended = false;     // the "end" line is there (a crash leaves none)
};

// The settings a turn depends on, as play stands.
struct controlsrec {
    int mousespeed = 2;
    bool invertmouse = false;
};

struct readresult {
    demorec demo;
    std::string problem;  // empty when the demo can be played
};

// Reads a whole demo. Any fault gives the problem in a few words ("line 7:
// unknown record 'hop'"), never a half-read demo.
readresult parse(std::string_view text);
// Can it play on this dungeon (digest and number of levels)? "" or the problem.
std::string fits(const demorec& d, const std::string& dungeondigest, int levels);

// Lines of the format, each ending in '\n'.
std::string headerlines(const demorec& d);
std::string eventline(const eventrec& e);
std::string finalline(const gamerec& g);
std::string endline(int ticks);


// An input or a change of setting, done to the game as live play does it.
// Ticks and results are not inputs: Demo::playtick plays them.
void apply(gamerec& g, const eventrec& e, controlsrec& c, reportrec& seen);

// A demo being played back.
struct replayrec {
    const demorec* demo = nullptr;
    std::size_t next = 0;  // the next event
    controlsrec controls;
    int ticks = 0;         // ticks played
    double seconds = 0.0;  // their time
    std::string diverged;  // how the play differed from the recording, once it did
};

// Puts g at the demo's start: a fresh player on its level, the pace, the
// guards' draws. g holds the dungeon's levels as freshly read.
void begin(replayrec& r, const demorec& d, gamerec& g);
// The inputs up to the next tick, then the tick through Game::advance; a
// recorded result must be the one played. Returns false, playing nothing,
// when no tick is left; the inputs after the last tick are done then, and the
// final state compared.
bool playtick(replayrec& r, gamerec& g, reportrec& seen, gameresult& result);
// The next tick's time, or -1 when none is left.
double nexttick(const replayrec& r);

}  // namespace Demo
