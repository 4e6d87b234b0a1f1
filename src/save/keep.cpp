// keep.cpp -- writing the save and the levels reached, removing the save when a new game is in place
#include "save/keep.h"

#include <algorithm>  // set_union
#include <iterator>   // back_inserter
#include <new>        // bad_alloc

#include "base/regularfile.h"
#include "base/store.h"
#include "base/tr.h"
#include "save/levellist.h"
#include "save/savefile.h"
#include "save/savegame.h"

namespace Keep {

namespace {

// A failure is said when it is news to the player: not when the same line was
// the last said about this file or the other, with nothing gone through since.
std::string failure(std::string& mine, const std::string& other, const std::string& line)
{
    const bool said = line == mine || line == other;
    mine = line;
    return said ? "" : line;
}

std::string nowhere(std::string& mine, const std::string& other)
{
    return failure(mine, other,
                   _("vesk: the game cannot be kept: neither XDG_STATE_HOME nor HOME is set to a full path"));
}

// The levels reached as the file on disk, written.
std::string writelist(keeprec& k)
{
    if (k.levelsfile.empty()) return nowhere(k.levelsfailed, k.savefailed);
    // What another game (or another build of this one) listed stays listed.
    std::vector<int> listed = k.reached, ondisk;
    try {
        std::vector<unsigned char> bytes;
        std::string problem;
        if (Store::present(k.levelsfile) && Regularfile::read(k.levelsfile, Levellist::maxbytes, bytes).empty() &&
            Levellist::parse(std::string(bytes.begin(), bytes.end()), ondisk, problem)) {
            listed.clear();
            std::set_union(k.reached.begin(), k.reached.end(), ondisk.begin(), ondisk.end(), std::back_inserter(listed));
        }
    } catch (const std::bad_alloc&) {
    }
    const std::string text = Levellist::format(listed);
    const std::string why = Store::write(k.levelsfile, text.data(), text.size());
    if (!why.empty())
        return failure(k.levelsfailed, k.savefailed,
                       Tr::format(_("vesk: levels reached %s: %s; they are not kept"), k.levelsfile.c_str(),
                                  why.c_str()));
    k.levelsfailed.clear();
    return "";
}

}  // namespace

std::string aside(const keeprec& k, const std::string& what, const std::string& path, const std::string& why,
                  const std::string& then)
{
    if (k.elsewhere)
        return Tr::format(_("vesk: %s %s: %s; not used"), what.c_str(), path.c_str(), why.c_str());
    std::string problem;
    const std::string to = Store::setaside(path, problem);
    if (to.empty())
        return Tr::format(_("vesk: %s %s: %s; %s, and is not used"), what.c_str(), path.c_str(), why.c_str(),
                          problem.c_str());
    return Tr::format(_("vesk: %s %s: %s; moved to %s, %s"), what.c_str(), path.c_str(), why.c_str(),
                      to.c_str(), then.c_str());
}

std::string save(keeprec& k, const gamerec& g)
{
    if (!k.unsaved || k.off) return "";
    if (k.savefile.empty()) return nowhere(k.savefailed, k.levelsfailed);
    const std::vector<unsigned char> bytes = Savegame::encode(g, k.dungeon);
    const std::string why = Store::write(k.savefile, bytes.data(), bytes.size());
    if (!why.empty())
        return failure(
            k.savefailed, k.levelsfailed,
            Tr::format(_("vesk: save %s: %s; the game is not kept"), k.savefile.c_str(), why.c_str()));
    k.unsaved = false;
    k.savefailed.clear();
    return k.levelsfailed.empty() ? "" : writelist(k);  // a list that failed before, now it may go through
}

std::string reach(keeprec& k, int level)
{
    if (k.off || !Levellist::add(k.reached, level)) return "";
    return writelist(k);
}

std::string reset(keeprec& k)
{
    k.unsaved = false;
    if (k.off || k.savefile.empty()) return "";
    const std::string why = Store::remove(k.savefile);
    if (!why.empty())
        return failure(k.savefailed, k.levelsfailed,
                       Tr::format(_("vesk: save %s: %s; the next start takes it up again"),
                                  k.savefile.c_str(), why.c_str()));
    k.savefailed.clear();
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

bool kept(const keeprec& k) { return k.savefailed.empty() && k.levelsfailed.empty(); }

}  // namespace Keep
