// roundtrip.cpp -- saves made at hundreds of moments of the autoplayer's real play, loaded and played on: the very same game
//
//   roundtrip --source DIR [--every FRAMES] [--seconds S] [--levels N]
//
// First the autoplayer plays the dungeon through at the steady pace's 20 ms
// step, and every frame's inputs and state are recorded. Moments are taken
// every FRAMES frames and at the first frame of every event worth a save of
// its own: a shot, a cube fading, an object falling, a charge or bribe taken
// while it fades, a capture, a new level, the win. Then the recorded inputs
// play the same game again; at each moment it is saved, the save loaded into a
// second game, and that one played on for S seconds of the same inputs: after
// every frame the player, the guards, the free objects, the dematterized
// lists and the guards' draws must be those of the unbroken run, bit for bit,
// and at the end the whole save of both must be the same bytes. --levels N
// plays the first N levels only (a shorter run for the sanitizer build).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "autoplayer.h"
#include "guards/badguy.h"
#include "levelsource.h"
#include "base/digest.h"
#include "save/savegame.h"
#include "soakcheck.h"
#include "world/levelfile.h"
#include "world/levelwriter.h"

namespace {

constexpr double steptime = Game::steptime;  // the steady pace's step

// What is compared after every frame, part by part, so that a difference is named.
struct staterec {
    std::uint64_t player = 0, guards = 0, free = 0, dm = 0, draws = 0;
    int current = 0;
    bool operator==(const staterec&) const = default;
};

struct hasher {
    std::uint64_t h = Digest::start;
    void add(const void* p, std::size_t n) { h = Digest::bytes(p, n, h); }
    void d(double v) { add(&v, sizeof v); }
    void i(long long v) { add(&v, sizeof v); }
    void b(const box& x) { for (double v : {x.x, x.y, x.z, x.hx, x.hy, x.hz}) d(v); }
};

staterec stateof(const gamerec& g)
{
    staterec s;
    s.current = g.current;
    const veskrec& v = g.vesk;
    hasher p;
    p.b(v.box);
    for (double x : {v.vx, v.vy, v.vz, v.heading, v.pitch, v.sensitivity, v.charge}) p.d(x);
    for (long long x : {static_cast<long long>(v.movestate), static_cast<long long>(v.jumping), static_cast<long long>(v.chances),
                        static_cast<long long>(v.charges), static_cast<long long>(g.current)})
        p.i(x);
    s.player = p.h;
    const levelrec& l = g.levels.at(g.current);
    hasher gu;
    gu.d(l.clock);
    for (const badguyrec* b : l.badguys) {
        gu.b(b->box);
        for (double x : {b->phase, b->vx, b->vy, b->vz, b->heading}) gu.d(x);
        gu.i(b->jumped);
    }
    s.guards = gu.h;
    hasher f;
    for (const freeobjrec* o : l.freeobjs) {
        f.i(o->kind);
        f.b(o->box);
        f.d(o->vy);
        f.d(o->dm);
    }
    s.free = f.h;
    hasher dm;
    for (const cuberec* c : l.dmcubes) dm.i(Level::indexof(l, c)), dm.d(c->dm);
    for (const fixedobjrec* o : l.dmfixed) dm.b(o->box), dm.d(o->dm);
    for (const freeobjrec* o : l.dmfree) dm.b(o->box), dm.d(o->dm);
    s.dm = dm.h;
    s.draws = Badguy::draws();
    return s;
}

std::string differs(const staterec& a, const staterec& b)
{
    std::string out;
    if (a.current != b.current) out += " level";
    if (a.player != b.player) out += " player";
    if (a.guards != b.guards) out += " guards";
    if (a.free != b.free) out += " free objects";
    if (a.dm != b.dm) out += " dematterized lists";
    if (a.draws != b.draws) out += " draws";
    return out;
}

// What makes a moment worth a save of its own, as seen after a frame.
enum kind { k_every, k_guards, k_cubes, k_falling, k_takenfading, k_shot, k_caught, k_nextlevel, k_won, kinds };
const char* const kindnames[kinds] = {"taken every few seconds", "guards moving",         "cubes fading",
                                      "objects falling",         "a taken object fading", "just after a shot",
                                      "just after a capture",    "at a new level",        "after the win"};

std::array<bool, kinds> look(const gamerec& g, const std::vector<scenario::input>& in, double chargebefore, gameresult r)
{
    std::array<bool, kinds> k{};
    const levelrec& l = g.levels.at(g.current);
    for (const badguyrec* b : l.badguys) k[k_guards] = k[k_guards] || b->vx != 0.0 || b->vz != 0.0;
    k[k_cubes] = !l.dmcubes.empty();
    for (const freeobjrec* o : l.freeobjs) k[k_falling] = k[k_falling] || o->vy != 0.0;
    for (const freeobjrec* o : l.dmfree)
        k[k_takenfading] = k[k_takenfading] || std::find(l.freeobjs.begin(), l.freeobjs.end(), o) == l.freeobjs.end();
    for (const scenario::input& i : in) k[k_shot] = k[k_shot] || (i.kind == scenario::input::shoot && g.vesk.charge < chargebefore);
    k[k_caught] = r == gameresult::caught;
    k[k_nextlevel] = r == gameresult::nextlevel;
    k[k_won] = r == gameresult::won;
    return k;
}

struct momentrec {
    int frame;                  // saved after this frame
    int frames;                 // played on for this many
    std::array<bool, kinds> k;  // what it shows
};

// An unbroken run as it was played: every frame's inputs and state, and the moments to save at.
struct recording {
    std::string name;
    int every = 100;  // a moment every so many frames, besides the events
    int after = 150;  // frames to play on from each
    std::vector<std::vector<scenario::input>> inputs;
    std::vector<staterec> states;
    std::vector<momentrec> moments;
    std::array<bool, kinds> before{};
    double charge = 1.0;

    // Sees a frame of the run: its inputs, the game after it, its result.
    void watch(const scenario::runner& r, const std::vector<scenario::input>& in, gameresult res)
    {
        const int f = static_cast<int>(inputs.size());
        inputs.push_back(in);
        states.push_back(stateof(r.game));
        std::array<bool, kinds> now = look(r.game, in, charge, res);
        charge = r.game.vesk.charge;
        bool take = f % every == every - 1;
        for (int k = k_cubes; k < kinds; ++k) take = take || (now[k] && !before[k]);
        before = now;
        if (take) {
            now[k_every] = f % every == every - 1;
            moments.push_back({f, after, now});
        }
    }
};

// What the second pass found.
struct tally {
    long compared = 0;
    int wholesame = 0, savedagain = 0;
    std::set<int> levels;
    std::array<int, kinds> counts{};
};

// The run played again from its inputs, and at each moment saved, loaded into
// a second game and played on; "" when every comparison held, else the first
// difference.
std::string replay(recording& rec, const Autoplay::dungeonfn& dungeon, const std::vector<std::vector<unsigned char>>& files,
                   const std::string& digest, tally& t)
{
    const int total = static_cast<int>(rec.inputs.size());
    for (momentrec& m : rec.moments) m.frames = std::min(m.frames, total - 1 - m.frame);
    auto decode = [&files](std::size_t i) { return Level::decode_level(files[i].data(), files[i].size()); };
    auto wholesave = [&digest](const gamerec& g) {
        const std::vector<unsigned char> bytes = Savegame::encode(g, digest);
        return Digest::bytes(bytes.data(), bytes.size());
    };
    std::multimap<int, std::pair<int, std::uint64_t>> pending;  // frame -> (moment's frame, the copy's whole save then)
    Badguy::setdraws(0);
    scenario::runner r = scenario::start(dungeon, scenario::timing::fixed(steptime));
    std::size_t next = 0;
    const std::string in = rec.name + ": ";
    for (int f = 0; f < total; ++f) {
        for (const scenario::input& i : rec.inputs[f]) scenario::apply(r.game, i);
        scenario::step(r);
        if (!(stateof(r.game) == rec.states[f]))
            return in + "the inputs played again differ at frame " + std::to_string(f) + ":" + differs(stateof(r.game), rec.states[f]);
        // The unbroken game's whole save against the copies that got here.
        if (pending.count(f)) {
            const std::uint64_t here = wholesave(r.game);
            auto [lo, hi] = pending.equal_range(f);
            for (auto p = lo; p != hi; ++p) {
                if (p->second.second != here)
                    return in + "loaded after frame " + std::to_string(p->second.first) + ": the whole save " +
                           std::to_string(f - p->second.first) + " frames on differs";
                ++t.wholesame;
            }
        }
        if (next == rec.moments.size() || rec.moments[next].frame != f) continue;
        const momentrec& m = rec.moments[next++];
        const std::uint64_t draws = Badguy::draws();
        const std::vector<unsigned char> bytes = Savegame::encode(r.game, digest);
        const int at = r.game.current;
        const std::string moment = in + "loaded after frame " + std::to_string(f) + " (level " + std::to_string(at) + ")";

        // Loaded into a game whose other levels are the dungeon's: only the next
        // one can be reached in a few seconds; the rest stay empty.
        scenario::runner copy = scenario::start(dungeon, scenario::timing::fixed(steptime));
        std::vector<levelrec> fresh(files.size());
        if (at + 1 < static_cast<int>(files.size())) fresh[at + 1] = decode(at + 1);
        Badguy::setdraws(0);  // where a new process's generator stands
        try {
            saverec s = Savegame::decode(bytes.data(), bytes.size());
            if (s.dungeon != digest) throw Savegame::unreadable("the dungeon's digest did not come back");
            Savegame::apply(std::move(s), std::move(fresh), copy.game);
        } catch (const std::exception& e) {
            return moment + ": the save cannot be loaded: " + e.what();
        }
        Soak::checker check;
        check.level(copy.game.levels.at(copy.game.current), copy.game.vesk);
        if (!check.first.empty()) return moment + ": the game breaks an invariant: " + check.first;
        if (Savegame::encode(copy.game, digest) != bytes) return moment + ": the game saves to other bytes";
        ++t.savedagain;
        for (int j = 1; j <= m.frames; ++j) {
            for (const scenario::input& i : rec.inputs[f + j]) scenario::apply(copy.game, i);
            scenario::step(copy);
            ++t.compared;
            const staterec s = stateof(copy.game);
            if (!(s == rec.states[f + j]))
                return moment + ", " + std::to_string(j) + " frames on:" + differs(s, rec.states[f + j]);
        }
        if (m.frames > 0) pending.emplace(f + m.frames, std::make_pair(f, wholesave(copy.game)));
        for (int k = 0; k < kinds; ++k) t.counts[k] += m.k[k];
        t.levels.insert(at);
        Badguy::setdraws(draws);  // the unbroken game's generator, where the copy took it from
    }
    return "";
}

// A charge shot and then picked up while it fades, a state play makes that the
// autoplayer never does: a script does it on the first level, walking up to its
// nearest charge, shooting it and walking into it. "" or what went wrong.
std::string takenwhilefading(const Autoplay::dungeonfn& dungeon, recording& rec)
{
    Badguy::setdraws(0);
    scenario::runner r = scenario::start(dungeon, scenario::timing::fixed(steptime));
    std::vector<scenario::input> in;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            for (const scenario::input& x : in) scenario::apply(r.game, x);
            const gameresult res = scenario::step(r);
            rec.watch(r, in, res);
            in.clear();
        }
    };
    veskrec& v = r.game.vesk;
    const levelrec& l = r.game.levels.at(0);
    const freeobjrec* c = nullptr;
    auto dist = [&v](const freeobjrec* o) { return std::hypot(o->box.x - v.box.x, o->box.z - v.box.z); };
    for (const freeobjrec* o : l.freeobjs)
        if (o->kind == charge_kind && (!c || dist(o) < dist(c))) c = o;
    if (!c) return "the first level has no charge";
    const double heading = std::atan2(c->box.x - v.box.x, -(c->box.z - v.box.z)) * 57.29578;
    in.push_back(scenario::pointer(0, static_cast<int>(std::lround(std::remainder(heading - v.heading, 360.0) / v.sensitivity)), 0));
    in.push_back(scenario::press(0, scenario::key::up));
    for (int i = 0; i < 300 && dist(c) > 0.9; ++i) frames(1);
    in.push_back(scenario::release(0, scenario::key::up));
    frames(25);  // stands still
    in.push_back(scenario::pointer(0, 0, static_cast<int>(std::lround((v.pitch - 20.0) / (0.5 * v.sensitivity)))));
    frames(1);
    in.push_back(scenario::shoot(0));
    frames(1);
    if (!(c->dm > 0.0)) return "the shot missed the charge";
    const int charges = v.charges;
    in.push_back(scenario::press(0, scenario::key::up));
    for (int i = 0; i < 100 && v.charges == charges; ++i) frames(1);
    if (v.charges == charges || l.dmfree.empty() || !(c->dm > 0.0)) return "the charge was not taken while it faded";
    in.push_back(scenario::release(0, scenario::key::up));
    frames(200);
    return "";
}

}  // namespace

int main(int argc, char** argv)
{
    std::string source;
    int every = 100, levels = 0;
    double seconds = 3.0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "usage: roundtrip --source DIR [--every FRAMES] [--seconds S] [--levels N]\n");
            return 2;
        }
        if (a == "--source") source = argv[++i];
        else if (a == "--every") every = std::atoi(argv[++i]);
        else if (a == "--seconds") seconds = std::atof(argv[++i]);
        else if (a == "--levels") levels = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: roundtrip --source DIR [--every FRAMES] [--seconds S] [--levels N]\n");
            return 2;
        }
    }
    if (source.empty() || every < 1 || seconds <= 0.0) {
        std::fprintf(stderr, "roundtrip: give --source DIR, and a positive --every and --seconds\n");
        return 2;
    }
    const int after = static_cast<int>(seconds / steptime + 0.5);

    // The dungeon compiled once; every new game decodes its levels afresh from the bytes, as from files.
    std::vector<std::vector<unsigned char>> files;
    for (const std::string& f : Levelsource::sourcefiles(source)) {
        if (levels > 0 && static_cast<int>(files.size()) == levels) break;
        files.push_back(Levelwriter::encode_level(Levelsource::compile(Levelsource::parsefile(f))));
    }
    if (files.empty()) {
        std::fprintf(stderr, "roundtrip: no level sources in %s\n", source.c_str());
        return 2;
    }
    auto decode = [&files](std::size_t i) { return Level::decode_level(files[i].data(), files[i].size()); };
    const Autoplay::dungeonfn dungeon = [&] {
        std::vector<levelrec> out;
        for (std::size_t i = 0; i < files.size(); ++i) out.push_back(decode(i));
        return out;
    };
    std::uint64_t h = Digest::start;
    for (const auto& f : files) h = Digest::bytes(f.data(), f.size(), h);
    const std::string digest = Digest::hex(h);

    // The unbroken run: the autoplayer's, through the whole dungeon.
    recording run;
    run.name = "the autoplayer's run";
    run.every = every;
    run.after = after;
    Badguy::setdraws(0);
    const Autoplay::runreport rep = Autoplay::play(dungeon, scenario::timing::fixed(steptime), 600.0, {},
                                                   [&run](const scenario::runner& r, const std::vector<scenario::input>& in,
                                                          gameresult res) { run.watch(r, in, res); });
    if (!rep.won) {
        std::printf("FAILED: the autoplayer did not win: %s\n", rep.failure.c_str());
        return 1;
    }
    tally t;
    std::string failure = replay(run, dungeon, files, digest, t);
    recording script;
    script.name = "the script taking a fading charge";
    script.every = 10;
    script.after = after;
    if (failure.empty()) failure = takenwhilefading(dungeon, script);
    if (failure.empty()) failure = replay(script, dungeon, files, digest, t);
    if (!failure.empty()) {
        std::printf("FAILED: %s\n", failure.c_str());
        return 1;
    }
    const int total = static_cast<int>(run.inputs.size());
    std::printf("roundtrip: %d levels played through in %d frames of %g s, guards' draws %llu\n", static_cast<int>(files.size()), total,
                steptime, static_cast<unsigned long long>(run.states.back().draws));
    std::printf("  %zu moments saved in it and %zu in a scripted take of a fading charge, each loaded and played on for up to %d frames (on %zu levels)\n",
                run.moments.size(), script.moments.size(), after, t.levels.size());
    for (int k = 0; k < kinds; ++k) std::printf("    %5d %s\n", t.counts[k], kindnames[k]);
    std::printf("  %ld frames compared with the unbroken run, bit for bit: player, guards, free objects, dematterized lists, draws\n",
                t.compared);
    std::printf("  %d whole saves the same bytes after playing on, %d the same bytes saved again at once\n", t.wholesame,
                t.savedagain);
    return 0;
}
