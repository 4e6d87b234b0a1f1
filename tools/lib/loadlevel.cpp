// loadlevel.cpp -- one level for the dungeon tool's commands, from a source or a built file
#include "dungeontool.h"
#include "levelsource.h"
#include "scenario.h"
#include "world/levelfile.h"

namespace dungeontool {

levelrec loadlevel(const std::string& path)
{
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".lvl") == 0)
        return scenario::roundtrip(Levelsource::compile(Levelsource::parsefile(path)));
    return Level::load_level(path);
}

}  // namespace dungeontool
