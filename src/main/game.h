// game.h -- the game-state record and the functions that drive a running game
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "main/report.h"
#include "player/vesk.h"
#include "world/level.h"

// How measured time becomes world updates. Off (the record's default), every
// tick plays one update of the measured time; on, the world moves in fixed
// steps, the same on every machine (Game::advance).
struct pacerec {
    bool steady = false;
    double leftover = 0.0;                      // measured seconds not yet played
    double played = 0.0;                        // seconds of world time the last advance played
    double lastx = 0.0, lasty = 0.0, lastz = 0.0;  // the player's box centre before the last step
    double fall = 0.0;  // fastest downward speed of the fall under way, for the report's landings
};

// A level's time and what was done on it, counted as it is played: the time
// in steps of the steady pace, so the same on every machine; pauses and boxes
// play no steps. A step played without the steady pace leaves it untimed.
struct statsrec {
    std::int64_t steps = 0;  // steps of Game::steptime played on the level
    int fired = 0;           // shots fired
    int swung = 0;           // shots that swung matter or an object out of reality
    int caught = 0;          // times caught
    int bribes = 0;          // bribes taken
    int charges = 0;         // teleporter charges taken
    bool untimed = false;    // some of it was played without the steady pace
};

// The count of a game under way, and the last level won, for its box.
struct timesrec {
    statsrec level;                 // the level being played
    std::int64_t game = 0;          // steps of the levels this game has won so far
    bool wholegame = true;          // the game began at the first level, and every level of it was timed
    int wonlevel = -1;              // the level the last teleport left (0 first), -1 none yet
    statsrec won;                   // its count
    std::int64_t wongame = -1;      // steps of a whole game just won, -1 when that was not one
};

struct gamerec {
    double time = 0.0;   // time of day of the last frame or resume, seconds
    veskrec vesk;
    int current = 0;     // index in levels
    std::vector<levelrec> levels;
    pacerec pace;        // not part of a game: the frame driver's own
    timesrec times;      // this game's time so far (kept in the save)
};

enum class gameresult : int { playing = 0, won = 1, lost = 2, caught = 3, nextlevel = 4 };

namespace Game {

// Chooses the dungeon (first argument, else "Dungeon"), checks that <dir>/level0
// and <dir>/Data exist and enters it; otherwise the four lines and exit 1.
// args are the command-line arguments after the program name.
void find_dungeon(const std::vector<std::string>& args);
// find_dungeon, all levels, a fresh player at level 0's start. Start-up only.
gamerec load_newgame(const std::vector<std::string>& args);
// A new count for a game that starts at `level` (0 first): the level's and the
// game's time at zero; the last level won stays for its box.
void newcount(timesrec& t, int level);
// A fresh player placed at a level's start.
veskrec freshplayer(const levelrec& level);
// Reads the levels again and puts a new game into g; time is kept.
void newgame_in_place(gamerec& g);
// The same, the fresh player at the start of level `level` (0 first) instead of level 0.
void newgame_in_place(gamerec& g, int level);

// The time of day in seconds, microsecond resolution.
double now();

// The steady pace: one world update every steptime seconds of measured time,
// and at most maxcatchup of it played in one tick (the rest of a longer hitch,
// a suspended laptop say, is dropped rather than played unseen).
constexpr double steptime = 0.02;
constexpr double maxcatchup = 0.2;

// One tick: the time since the last one, played by advance. Without the
// steady pace a tick under 10 ms plays nothing and its time counts in the
// next (ground friction 0.01/dt would push instead of damp).
gameresult update(gamerec& g);
// The same, adding to `seen` what happened in the steps it played (report.h).
gameresult update(gamerec& g, reportrec& seen);
// update's clock reading: the time since the last tick, which it hands to
// advance (0 for a tick that plays nothing: under 10 ms without the steady
// pace, whose time then counts in the next, or the clock set back).
double measure(gamerec& g);
// The same with the clock reading t instead of the time of day.
double measure(gamerec& g, double t);
// Plays `elapsed` measured seconds as the pace says: steady, whole steps of
// steptime (none, one or several; the remainder waits in pace.leftover, and
// after a step that ends play the rest is dropped); otherwise one step of
// elapsed. Returns the first result that is not `playing`, else `playing`.
gameresult advance(gamerec& g, double elapsed);
gameresult advance(gamerec& g, double elapsed, reportrec& seen);
// The player as drawn: with the steady pace the box centre lies between the
// last two steps by the share of a step waiting in leftover, so the eye moves
// smoothly whatever the frame rate; heading and pitch are the current ones.
veskrec drawnplayer(const gamerec& g);
// Forgets the position before the last step: the eye is drawn where the
// player is (after a jump in place such as a new game or a capture).
void settle(gamerec& g);
// One frame of dt seconds: all of update but the clock reading. A frame with
// no positive dt does nothing (the clock was set back). After a win or a loss
// the new game's levels come from newlevels when given, else from the files.
gameresult step(gamerec& g, double dt);
gameresult step(gamerec& g, double dt, const std::function<std::vector<levelrec>()>& newlevels);
void pressbutton(gamerec& g, int ignored = 0);
// The same, adding the shot to `seen`: one of shots or wasted, and its place.
void pressbutton(gamerec& g, reportrec& seen);
void resumeplaying(gamerec& g);
// Switches the steady pace; whatever the old pace had waiting is not played.
void setpace(gamerec& g, bool steady);
void restart(gamerec& g);

}  // namespace Game
