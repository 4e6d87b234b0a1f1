// game.cpp -- start-up: finding the dungeon and building the game-state record
#include "main/game.h"

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "base/tr.h"
#include "world/levelfile.h"
#include "world/update.h"

namespace Game {

namespace {
// Any kind of file counts, directories included.
bool exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}
}  // namespace

void find_dungeon(const std::vector<std::string>& args)
{
    std::string dir = args.empty() ? std::string("Dungeon") : args[0];
    // On success the working directory is the dungeon, so relative paths from then on are inside
    // it.
    if (exists(dir + "/level0") && exists(dir + "/Data") && ::chdir(dir.c_str()) == 0) return;
    std::fprintf(stderr,
                 _("Could not find dungeon (tried %s)\n"
                   "Please specify a valid dungeon path on the command line\n"
                   " (or don't specify anything if the 'Dungeon/' directory\n"
                   "  is in the current directory)\n"),
                 dir.c_str());
    std::exit(1);
}

veskrec freshplayer(const levelrec& level)
{
    veskrec v = Vesk::newvesk();
    Level::init_vesk(level, v);
    return v;
}

gamerec load_newgame(const std::vector<std::string>& args)
{
    find_dungeon(args);
    gamerec g;
    g.levels = Level::load_newgame();
    g.vesk = freshplayer(g.levels.at(0));
    g.current = 0;
    g.time = 0.0;
    // The drawn player starts where the player is, with no interpolation from a stale position.
    settle(g);
    return g;
}

void newcount(timesrec& t, int level)
{
    t.level = {};
    t.game = 0;
    // Only a game begun at level 0 can count as a whole game; wonlevel, won and wongame are left
    // for the box.
    t.wholegame = level == 0;
}

void newgame_in_place(gamerec& g) { newgame_in_place(g, 0); }

void newgame_in_place(gamerec& g, int level)
{
    // The levels are loaded and the player built before g is touched, so a level index out of
    // range throws from at() with g unchanged.
    std::vector<levelrec> levels = Level::load_newgame();
    g.vesk = freshplayer(levels.at(static_cast<std::size_t>(level)));
    g.current = level;
    g.levels = std::move(levels);
    newcount(g.times, level);
    // Measured time the old game had waiting is dropped rather than played in the new one.
    g.pace.leftover = 0.0;
    settle(g);
}

double now()
{
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    // For example, 10 seconds and 250000 microseconds give 10.25.
    return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) * 1e-6;
}

}  // namespace Game
