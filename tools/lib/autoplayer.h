// autoplayer.h -- a player made of code: plans on the level grid, steers by heading, presses only what a player can
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "scenario.h"

namespace Autoplay {

// The whole dungeon, freshly made, for every new game.
using dungeonfn = std::function<std::vector<levelrec>()>;
// From built level files level0, level1, ... in dir, read by the game's reader.
dungeonfn fromfiles(const std::string& dir);
// From the level sources (*.lvl, in name order) in dir, through the level encoding.
dungeonfn fromsources(const std::string& dir);

struct levelreport {
    int level = 0;
    double gametime = 0.0;  // seconds of game time spent on the level
    int frames = 0;
    int chanceslost = 0;
    int shots = 0;          // shots that fired
    int charges = 0;        // charges picked up, whatever became of them
    int bribes = 0;         // bribes picked up
    int replans = 0;
    bool done = false;      // teleported out
};

struct runreport {
    std::vector<levelreport> levels;
    bool won = false;
    std::string failure;  // names the level and why, when not won
    std::string stopped;  // the same without the level's number: what stopped it
};

// Called after every frame with the game, the inputs the player applied just
// before that frame (in order; the frame's `frame` fields are 0) and its result:
// enough to play the same game again from any point.
using watcher = std::function<void(const scenario::runner&, const std::vector<scenario::input>&, gameresult)>;

// Plays from level `startlevel` (a fresh player there) until the dungeon is won, a
// game is lost, or a level takes more than `limit` seconds of game time. `log`,
// when given, receives progress lines; `watch`, when given, sees every frame;
// `demo`, when given, receives the body of a demo of the play (scenario::step:
// its inputs and frames), for a header of the caller's.
runreport play(const dungeonfn& dungeon, scenario::timing times, double limit,
               const std::function<void(const std::string&)>& log = {}, const watcher& watch = {},
               std::string* demo = nullptr, int startlevel = 0);

// Plays one level on its own, as a dungeon of that level alone: a fresh player
// at its start, nothing carried over from other levels. `level` makes it afresh
// for every new game. Won when Vesk teleports out of it.
runreport playlevel(const std::function<levelrec()>& level, scenario::timing times, double limit,
                    const std::function<void(const std::string&)>& log = {});

}  // namespace Autoplay
