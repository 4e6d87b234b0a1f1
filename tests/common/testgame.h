// testgame.h -- a game on one fixture level, the player at a start of the test's choosing
#pragma once

#include <utility>

#include "main/game.h"

namespace fixture {

// The level becomes the game's only one, with its start moved to (x, y, z)
// facing heading; the game is settled as a new one is.
inline gamerec game(levelrec l, double x, double y, double z, double heading, bool steady = true)
{
    gamerec g;
    l.startx = x;
    l.starty = y;
    l.startz = z;
    l.startheading = heading;
    g.levels.push_back(std::move(l));
    g.vesk = Game::freshplayer(g.levels[0]);
    g.pace.steady = steady;
    Game::settle(g);
    return g;
}

}  // namespace fixture
