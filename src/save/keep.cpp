// keep.cpp -- writing the save and the levels reached, removing the save when a new game is in place
#include "save/keep.h"

#include "save/levellist.h"
#include "base/store.h"
#include "save/savefile.h"
#include "save/savegame.h"

namespace Keep {

namespace {

// Failing writes are said once a run: the player has heard it, and the game goes on.
std::string once(keeprec& k, const std::string& line)
{
    if (line.empty() || k.warned) return "";
    k.warned = true;
    return line;
}

std::string nowhere(keeprec& k)
{
    return once(k, "vesk: the game cannot be kept: neither XDG_STATE_HOME nor HOME is set to a full path");
}

}  // namespace

std::string save(keeprec& k, const gamerec& g)
{
    if (!k.unsaved || k.off) return "";
    if (k.savefile.empty()) return nowhere(k);
    const std::vector<unsigned char> bytes = Savegame::encode(g, k.dungeon);
    const std::string why = Store::write(k.savefile, bytes.data(), bytes.size());
    if (!why.empty()) return once(k, "vesk: save " + k.savefile + ": " + why + "; the game is not kept");
    k.unsaved = false;
    return "";
}

std::string reach(keeprec& k, int level)
{
    if (k.off || !Levellist::add(k.reached, level)) return "";
    if (k.levelsfile.empty()) return nowhere(k);
    const std::string text = Levellist::format(k.reached);
    const std::string why = Store::write(k.levelsfile, text.data(), text.size());
    if (!why.empty()) return once(k, "vesk: levels reached " + k.levelsfile + ": " + why + "; they are not kept");
    return "";
}

std::string reset(keeprec& k)
{
    k.unsaved = false;
    if (k.off || k.savefile.empty()) return "";
    const std::string why = Store::remove(k.savefile);
    if (!why.empty()) return once(k, "vesk: save " + k.savefile + ": " + why + "; the next start takes it up again");
    return "";
}

std::string outcome(keeprec& k, const gamerec& g, gameresult r)
{
    switch (r) {
    case gameresult::won:
    case gameresult::lost: return reset(k);
    case gameresult::nextlevel: return reach(k, g.current);
    default: return "";
    }
}

std::string choose(keeprec& k, gamerec& g, int level)
{
    Game::newgame_in_place(g, level);
    k.unsaved = true;
    const std::string listed = reach(k, level);
    const std::string saved = save(k, g);
    return listed.empty() ? saved : listed;
}

}  // namespace Keep
