// cmd_build.cpp -- vesk-dungeon build SRCDIR OUTDIR: level sources, images and sounds into a dungeon
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "dungeontool.h"
#include "images.h"
#include "levelsource.h"
#include "base/regularfile.h"
#include "sound/sounds.h"
#include "soundrecipe.h"
#include "wavwriter.h"
#include "world/levelwriter.h"
#include "scenario.h"
#include "world/levelfile.h"

namespace fs = std::filesystem;

namespace dungeontool {

namespace {

// "level" followed by digits only: the names the game reads.
bool islevelname(const std::string& n)
{
    // A name passes only with at least one character after "level", all of them digits, and at
    // most nine of them: "level12" passes, while "level", "levelx" and "level0a" fail. The cap
    // keeps the std::stoul below within range.
    return n.size() > 5 && n.size() < 15 && n.compare(0, 5, "level") == 0 &&
           std::all_of(n.begin() + 5, n.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Each sound is rendered at this rate and its WAV file is written with the same rate, so the
// samples and the header agree.
constexpr int soundrate = 44100;

}  // namespace

std::vector<Soundrecipe::reciperec> soundrecipes(const std::string& srcdir)
{
    // The bundled recipes are the base list, and a sounds.txt in SRCDIR only overrides them. The
    // first recipe naming a sound the game lacks throws with its file and line, which abandons the
    // rest of that file.
    std::vector<Soundrecipe::reciperec> all = Soundrecipe::parse(Soundrecipe::bundled(), "data/sounds.txt");
    const fs::path own = fs::path(srcdir) / "sounds.txt";
    if (!srcdir.empty() && fs::exists(own)) {
        for (Soundrecipe::reciperec& r : Soundrecipe::parsefile(own.string())) {
            if (Sound::byname(r.name) == Sound::soundcount)
                throw Soundrecipe::error(own.string(), r.line, "the game plays no sound named '" + r.name + "'");
            // An overriding recipe replaces every bundled entry of the same name; a name with no
            // bundled entry adds nothing to the list.
            for (Soundrecipe::reciperec& b : all)
                if (b.name == r.name) b = r;
        }
    }
    return all;
}

// Returns 2 on bad usage and 1 when any source, recipe or the titles file fails. When any level or
// recipe fails, nothing is written at all.
int cmd_build(const std::vector<std::string>& args)
{
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: vesk-dungeon build SRCDIR OUTDIR\n");
        return 2;
    }
    // Level sources come from SRCDIR/levels, while soundrecipes below looks in SRCDIR itself.
    fs::path src = fs::path(args[0]) / "levels", out = args[1];
    const std::vector<std::string> files = Levelsource::sourcefiles(src.string());
    if (files.empty()) {
        std::fprintf(stderr, "vesk-dungeon build: no level sources (*.lvl) in %s\n", src.string().c_str());
        return 1;
    }
    // The writing loop runs only when no level failed, so sources[i] is then always the file that
    // levels[i] came from.
    const std::vector<fs::path> sources(files.begin(), files.end());

    // Compile everything before writing anything, reporting every bad file.
    std::vector<levelrec> levels;
    // A title is numbered by levels.size() before the push, which is the number its level will be
    // written under. For example, the third good source's title goes on a "level2 ..." line.
    std::string titles;  // "levelN TITLE" lines: the game's Levels menu names the levels by them
    bool bad = false;
    for (const fs::path& p : sources) {
        try {
            const Levelsource::source src = Levelsource::parsefile(p.string());
            if (!src.title.empty()) titles += "level" + std::to_string(levels.size()) + " " + src.title + "\n";
            // A failing compile or roundtrip sets bad, so the remaining files are still checked
            // and every error is printed.
            levels.push_back(Levelsource::compile(src));
            // What the game's reader would refuse is no level: say why now, not at play.
            scenario::roundtrip(levels.back());
        } catch (const Levelsource::error& e) {
            std::fprintf(stderr, "%s\n", e.what());
            bad = true;
        } catch (const Level::readerror& e) {
            std::fprintf(stderr, "%s: the game would refuse this level: %s\n", p.string().c_str(), e.what());
            bad = true;
        }
    }
    std::vector<Soundrecipe::reciperec> recipes;
    try {
        recipes = soundrecipes(args[0]);
    } catch (const Soundrecipe::error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        bad = true;
    }
    if (bad) return 1;

    fs::create_directories(out / "Data");
    // Stale levels from an earlier, longer build would be read by the game.
    for (const auto& entry : fs::directory_iterator(out))
        if (islevelname(entry.path().filename().string()) &&
            std::stoul(entry.path().filename().string().substr(5)) >= levels.size())
            fs::remove(entry.path());
    for (size_t i = 0; i < levels.size(); ++i) {
        const levelrec& l = levels[i];
        std::string name = "level" + std::to_string(i);
        Levelwriter::write_level((out / name).string(), l);
        int count[3] = {0, 0, 0};
        // The counts are indexed by kind and printed as charges, bribes and teleporters, in that
        // order.
        for (const freeobjrec* o : l.freeobjs) count[o->kind]++;
        std::printf("%s <- %s: %d x %d x %d, %d charges, %d bribes, %d teleporters, %zu guards\n", name.c_str(),
                    sources[i].filename().string().c_str(), l.xsize, l.ysize, l.zsize, count[0], count[1], count[2],
                    l.badguys.size());
    }
    // The titles file is written even when no source has a title, which leaves it empty.
    const std::string why = Regularfile::write((out / "titles").string(), titles.data(), titles.size());
    if (!why.empty()) {
        std::fprintf(stderr, "vesk-dungeon build: cannot write %s: %s\n", (out / "titles").string().c_str(), why.c_str());
        return 1;
    }
    Images::writeall((out / "Data").string());
    // Each image name gives two files, a colour one and a grey one.
    std::printf("%zu images in %s\n", 2 * Images::names().size(), (out / "Data").string().c_str());
    int sounds = 0;
    // Sounds go in the game's own order. A sound with no recipe gets no file, and each matching
    // recipe writes the same file again.
    for (int i = 0; i < Sound::soundcount; ++i) {
        const std::string name = Sound::name(static_cast<Sound::soundname>(i));
        for (const Soundrecipe::reciperec& r : recipes)
            if (r.name == name) {
                Wavwriter::write((out / "Data" / (name + ".wav")).string(), Synth::render(r, soundrate), soundrate);
                ++sounds;
            }
    }
    std::printf("%d sounds in %s\n", sounds, (out / "Data").string().c_str());
    return 0;
}

}  // namespace dungeontool
