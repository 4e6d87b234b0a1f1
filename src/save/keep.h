// keep.h -- keeping the game between runs: the save written at every pause and on the way out, removed by a new game
//
// The save is written whenever play pauses (Escape, the focus-loss pause, an
// outcome box) and when the game is quit in the middle of a game, if the game
// has changed since the save on disk; a win, a loss and Reset put a new game in
// place and remove it. Every function returns the line to print on standard
// error, or "" when there is nothing to say. A failure is said when it is new:
// the first, one of another cause, or the first after a write went through;
// the same failure again at the next pause is not said again.
#pragma once

#include <string>
#include <vector>

#include "base/store.h"
#include "main/game.h"
#include "save/records.h"

// Where this run keeps its game, and what it knows of it.
struct keeprec {
    std::string savefile;             // empty when there is no state folder
    std::string levelsfile;           // the levels reached, beside it
    std::string recordsfile;          // the best times, beside it (save/records.h)
    recordsrec records;               // as on disk
    std::string dungeon;              // Digest::dungeon of the dungeon played
    std::vector<int> reached;         // levels reached in this dungeon, ascending, 0 first
    std::vector<std::string> titles;  // one per level, "" where the dungeon names none
    bool unsaved = false;             // the game differs from the save on disk
    std::string savefailed;           // the save's last write or removal failed: the line said
    std::string levelsfailed;         // the same for the levels reached
    std::string recordsfailed;        // the same for the records and their runs
    bool takenup = false;             // the game was taken up from the save at start
    bool off = false;                 // a demo's own game, or a second game on the dungeon: nothing is kept
    bool elsewhere = false;           // another game on this dungeon keeps it: its files are left alone
    Store::lock lock;                 // held while this run keeps the dungeon's game
};

namespace Keep {

// Writes the save if the game has changed since the last one.
// The one line for a kept file that cannot be used (why), after it has been moved
// aside ("...; moved to FILE, then"); a game that keeps nothing leaves it to the
// game that keeps the dungeon. what names the file ("save", "records").
std::string aside(const keeprec& k, const std::string& what, const std::string& path, const std::string& why,
                  const std::string& then);
std::string save(keeprec& k, const gamerec& g);
// After a frame that ended play: a level reached by teleporting is listed; a
// win or a loss has put a new game in place, and the save goes.
std::string outcome(keeprec& k, const gamerec& g, gameresult r);
// Reset put a new game in place: the save goes.
std::string reset(keeprec& k);
// A new game at `level` (0 first) with a fresh player, listed and saved.
std::string choose(keeprec& k, gamerec& g, int level);
// Lists a level as reached and writes the list when it is new there, with
// every level listed on disk meanwhile: the list only ever grows.
std::string reach(keeprec& k, int level);
// Whether what this run tried to keep last is kept: false after a write (or a
// removal) that failed and has not gone through since. The game then does not
// end with status 0.
bool kept(const keeprec& k);

}  // namespace Keep
