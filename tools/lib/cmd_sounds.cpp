// cmd_sounds.cpp -- vesk-dungeon sounds [SRCDIR]: each sound the game plays, with its recipe in one line
#include <cstdio>
#include <filesystem>

#include "dungeontool.h"
#include "sound/sounds.h"
#include "soundrecipe.h"

namespace dungeontool {

int cmd_sounds(const std::vector<std::string>& args)
{
    if (args.size() > 1) {
        std::fprintf(stderr, "usage: vesk-dungeon sounds [SRCDIR]\n");
        return 2;
    }
    std::vector<Soundrecipe::reciperec> recipes;
    try {
        recipes = soundrecipes(args.empty() ? std::string() : args[0]);
    } catch (const Soundrecipe::error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    for (int i = 0; i < Sound::soundcount; ++i)
        for (const Soundrecipe::reciperec& r : recipes)
            if (r.name == Sound::name(static_cast<Sound::soundname>(i))) std::printf("%s\n", Soundrecipe::describe(r).c_str());
    return 0;
}

}  // namespace dungeontool
