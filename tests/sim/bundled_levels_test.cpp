// bundled_levels_test.cpp -- the dungeon we ship: every level can be finished, and each teaches its one thing
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "levelsource.h"
#include "reach.h"
#include "world/update.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> sources()
{
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(fs::path(VESK_TEST_DATA) / ".." / ".." / "data" / "levels"))
        if (e.path().extension() == ".lvl") out.push_back(e.path());
    std::sort(out.begin(), out.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    return out;
}

int count(const levelrec& l, int kind)
{
    return static_cast<int>(std::count_if(l.freeobjs.begin(), l.freeobjs.end(),
                                          [&](const freeobjrec* o) { return o->kind == kind; }));
}

int fixed(const levelrec& l, int kind)
{
    int n = 0;
    for (const cuberec& c : l.cubes)
        for (const fixedobjrec* f : c.fixedobjs) n += f->kind == kind;
    return n;
}

// Would Vesk wake this guard by taking a charge? The trail he leaves covers the
// cells around him and a guard reads the cells around its own, so a charge at
// most two cells off (along x and z, in the guard's layer) and joined to the
// guard by open cells with nothing standing in them sets the guard on his trail.
bool wokenbyacharge(const levelrec& l, const badguyrec& g)
{
    const int gy = static_cast<int>(std::floor(g.box.y));
    auto cellopen = [&](int x, int z) {
        if (x < 0 || z < 0 || x >= l.xsize || z >= l.zsize) return false;
        const cuberec& c = Level::getcube(l, x, gy, z);
        return !c.walls && c.fixedobjs.empty();
    };
    // the open cells within two of the guard's, flooded from the guard's
    const int gx = static_cast<int>(std::floor(g.box.x)), gz = static_cast<int>(std::floor(g.box.z));
    std::vector<std::pair<int, int>> seen{{gx, gz}}, todo{{gx, gz}};
    while (!todo.empty()) {
        auto [x, z] = todo.back();
        todo.pop_back();
        for (auto [dx, dz] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            std::pair<int, int> n{x + dx, z + dz};
            if (std::abs(n.first - gx) > 2 || std::abs(n.second - gz) > 2 || !cellopen(n.first, n.second))
                continue;
            if (std::find(seen.begin(), seen.end(), n) != seen.end()) continue;
            seen.push_back(n);
            todo.push_back(n);
        }
    }
    return std::any_of(l.freeobjs.begin(), l.freeobjs.end(), [&](const freeobjrec* o) {
        std::pair<int, int> at{static_cast<int>(std::floor(o->box.x)),
                               static_cast<int>(std::floor(o->box.z))};
        return o->kind == charge_kind && static_cast<int>(std::floor(o->box.y)) == gy &&
               std::find(seen.begin(), seen.end(), at) != seen.end();
    });
}

// The layers Vesk walks in that stand on a floor covering most of the level,
// from the bottom up: a tower's galleries.
std::vector<int> galleries(const levelrec& l)
{
    std::vector<int> out;
    const int inner = (l.xsize - 2) * (l.zsize - 2);
    for (int y = 1; y < l.ysize - 1; ++y) {
        int floor = 0, open = 0;
        for (int z = 1; z < l.zsize - 1; ++z)
            for (int x = 1; x < l.xsize - 1; ++x) {
                floor += Level::getcube(l, x, y - 1, z).walls.has_value();
                open += !Level::getcube(l, x, y, z).walls;
            }
        if (2 * floor > inner && 2 * open > inner) out.push_back(y);
    }
    return out;
}

int chargesin(const levelrec& l, int lo, int hi)
{
    return static_cast<int>(std::count_if(l.freeobjs.begin(), l.freeobjs.end(), [&](const freeobjrec* o) {
        return o->kind == charge_kind && o->box.y >= lo && o->box.y < hi;
    }));
}

bool finishable(const Reach::result& r) { return r.reachedcharges >= 9 && r.reachedteleporters > 0; }

// Finishable as check counts, but not without a shot at what holds a charge up.
bool needsadrop(const levelrec& l)
{
    return finishable(Reach::reach(l, true)) && !finishable(Reach::reach(l, true, false));
}

TEST(BundledLevels, EachCanBeFinishedAndTeachesItsLesson)
{
    std::vector<fs::path> files = sources();
    ASSERT_EQ(files.size(), 12u);
    std::vector<levelrec> levels;
    for (const fs::path& f : files)
        levels.push_back(Levelsource::compile(Levelsource::parsefile(f.string())));

    long largest = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        const levelrec& l = levels[i];
        SCOPED_TRACE(files[i].filename().string());
        EXPECT_TRUE(finishable(Reach::reach(l, true)));
        EXPECT_GE(count(l, charge_kind), 9);
        if (i >= 1) {
            EXPECT_GE(count(l, bribe_kind), 1) << "a bribe from the second level on";
        }
        // (the tower has none to spare: that is what binds its order)
        if (i >= 3 && i != 8) {
            EXPECT_GE(count(l, charge_kind), 11) << "a few spare charges on the later levels";
        }
        if (i > 0) {
            EXPECT_NE(l.xsize * l.zsize, levels[i - 1].xsize * levels[i - 1].zsize) << "sizes vary";
        }
        largest = std::max(largest, static_cast<long>(l.xsize) * l.ysize * l.zsize);
    }
    EXPECT_GE(largest, 40L * 8 * 40);
    const levelrec& escape = levels[5];
    EXPECT_TRUE(escape.xsize >= 40 && escape.ysize >= 8 && escape.zsize >= 40)
        << "the first episode ends with its largest";

    // 1: walking only: no guards, no steps, and no shooting needed.
    EXPECT_TRUE(levels[0].badguys.empty());
    EXPECT_EQ(fixed(levels[0], step), 0);
    EXPECT_TRUE(finishable(Reach::reach(levels[0], false)));
    // 2: steps and jumping: charges above the start floor, reached with no shooting.
    EXPECT_GE(fixed(levels[1], step), 2);
    Reach::result two = Reach::reach(levels[1], false);
    EXPECT_TRUE(finishable(two));
    EXPECT_TRUE(std::any_of(two.reached.begin(), two.reached.end(),
                            [&](const freeobjrec* o) { return o->box.y > levels[1].starty + 1.0; }));
    // 3: the Dematterizer: without it the level cannot be finished.
    EXPECT_FALSE(finishable(Reach::reach(levels[2], false)));
    // 4: one guard.
    EXPECT_EQ(levels[3].badguys.size(), 1u);
    // 5: pits and bars.
    EXPECT_GE(fixed(levels[4], barsxz) + fixed(levels[4], barsxy) + fixed(levels[4], barszy), 2);
    EXPECT_TRUE(std::any_of(levels[4].freeobjs.begin(), levels[4].freeobjs.end(), [&](const freeobjrec* o) {
        return o->box.y < levels[4].starty - 0.5;
    })) << "something to fetch from down a pit";
    // 6: several guards.
    EXPECT_GE(escape.badguys.size(), 3u);

    // The second episode. 7: charges on gratings overhead, 8: on pillars; both
    // only by shooting what holds them up.
    EXPECT_TRUE(needsadrop(levels[6]));
    EXPECT_GE(fixed(levels[6], barsxz), 5);
    EXPECT_TRUE(needsadrop(levels[7]));
    EXPECT_GE(fixed(levels[7], step), 2) << "steps up to the terraces";
    // 9: the tower, at least 20 high, its teleporter far below the start.
    EXPECT_GE(levels[8].ysize, 20);
    EXPECT_TRUE(std::any_of(levels[8].freeobjs.begin(), levels[8].freeobjs.end(), [&](const freeobjrec* o) {
        return o->kind == teleporter_kind && o->box.y < levels[8].starty - 10.0;
    }));
    // The order binds: nothing leads back up, and every one of its nine charges
    // is needed, so each gallery is emptied before Vesk drops to the next. From
    // anywhere on a gallery, no charge above it can be had, and what is left
    // below makes nine only with every charge above already taken.
    levelrec& tower = levels[8];
    const std::vector<int> floors = galleries(tower);
    ASSERT_EQ(floors.size(), 5u);
    EXPECT_EQ(count(tower, charge_kind), 9);
    const double startx = tower.startx, starty = tower.starty, startz = tower.startz;
    for (size_t j = 0; j < floors.size(); ++j) {
        const int lo = floors[j], hi = j + 1 < floors.size() ? floors[j + 1] : tower.ysize;
        SCOPED_TRACE("the gallery on layer " + std::to_string(lo));
        EXPECT_GE(chargesin(tower, lo, hi), 1) << "a charge on every gallery";
        const int above = chargesin(tower, hi, tower.ysize), upto = chargesin(tower, 0, hi);
        std::string wrong;  // where he stands and what goes wrong there
        for (int z = 1; z < tower.zsize - 1; ++z)
            for (int x = 1; x < tower.xsize - 1; ++x) {
                const cuberec& under = Level::getcube(tower, x, lo - 1, z);
                if (Level::getcube(tower, x, lo, z).walls || (!under.walls && under.fixedobjs.empty()))
                    continue;
                tower.startx = x + 0.5, tower.starty = lo + 0.5, tower.startz = z + 0.5;
                Reach::result r = Reach::reach(tower, true);
                const std::string at = " (" + std::to_string(x) + ", " + std::to_string(z) + ")";
                if (std::any_of(r.reached.begin(), r.reached.end(), [&](const freeobjrec* o) {
                        return o->kind == charge_kind && o->box.y >= hi;
                    }))
                    wrong += at + " a charge above";
                if (r.reachedcharges + above - 1 >= 9) wrong += at + " nine with one left above";
                if (r.reachedcharges != upto || r.reachedteleporters == 0) wrong += at + " not all below";
            }
        EXPECT_EQ(wrong, "");
    }
    tower.startx = startx, tower.starty = starty, tower.startz = startz;
    // Several guards patrol, on three galleries at least.
    std::vector<int> guarded;
    for (const badguyrec* g : tower.badguys)
        for (size_t j = 0; j < floors.size(); ++j)
            if (g->box.y >= floors[j] && (j + 1 == floors.size() || g->box.y < floors[j + 1]))
                guarded.push_back(floors[j]);
    std::sort(guarded.begin(), guarded.end());
    EXPECT_GE(std::unique(guarded.begin(), guarded.end()) - guarded.begin(), 3);

    // 10: guards shut in pens behind bars, and nine charges only with pens opened.
    EXPECT_GE(levels[9].badguys.size(), 4u);
    EXPECT_GE(fixed(levels[9], barsxy), 4);
    EXPECT_FALSE(finishable(Reach::reach(levels[9], false)));
    // Taking a pen's charges sets its guard on Vesk's trail: at least four guards
    // patrol once woken, so which pen he opens when matters.
    EXPECT_GE(std::count_if(levels[9].badguys.begin(), levels[9].badguys.end(),
                            [&](const badguyrec* g) { return wokenbyacharge(levels[9], *g); }),
              4);
    // 11: ledges climbed by steps, the teleporter three cubes above the start, three guards below.
    EXPECT_GE(fixed(levels[10], step), 5);
    EXPECT_GE(levels[10].badguys.size(), 3u);
    EXPECT_TRUE(std::any_of(levels[10].freeobjs.begin(), levels[10].freeobjs.end(), [&](const freeobjrec* o) {
        return o->kind == teleporter_kind && o->box.y > levels[10].starty + 2.5;
    }));
    // The last: the largest, at least 60 x 10 x 60, reaching past the fog, with guards in its streets.
    const levelrec& last = levels.back();
    EXPECT_TRUE(last.xsize >= 60 && last.ysize >= 10 && last.zsize >= 60);
    EXPECT_EQ(static_cast<long>(last.xsize) * last.ysize * last.zsize, largest)
        << "the last level is the largest";
    EXPECT_GE(last.badguys.size(), 5u);
}

// The pens in play: a pen holds its guard while Vesk keeps away; when he takes
// its charges it follows his trail to the bars and waits there, so a second
// visit meets it. Vesk is put where he would stand; the guards move as in play
// (their jumps draw from the one generator, so the test order shifts them).
TEST(BundledLevels, PenGuardWakesWhenItsChargesAreTaken)
{
    std::vector<fs::path> files = sources();
    ASSERT_EQ(files.size(), 12u);
    const double dt = 0.011;
    // Vesk held at (x, z) for some seconds; true when a guard caught him.
    auto stand = [&](levelrec& l, veskrec& v, double x, double z, double seconds, const badguyrec& g,
                     double& minz) {
        bool caught = false;
        for (double t = 0.0; t < seconds && !caught; t += dt) {
            v.box.x = x, v.box.z = z, v.vx = v.vz = 0.0;
            caught = Level::update(l, v, dt) == outcome::caught;
            minz = std::min(minz, g.box.z);
        }
        return caught;
    };
    for (bool visit : {false, true}) {
        SCOPED_TRACE(visit ? "charges taken" : "kept away");
        levelrec l = Levelsource::compile(Levelsource::parsefile(files[9].string()));
        veskrec v;
        Level::init_vesk(l, v);
        // the westmost pen's guard, and the bars in front of it
        const badguyrec* g = nullptr;
        for (const badguyrec* b : l.badguys)
            if (wokenbyacharge(l, *b) && (!g || b->box.x < g->box.x)) g = b;
        ASSERT_NE(g, nullptr);
        const double home = g->box.z, x = g->box.x;
        const int y = static_cast<int>(g->box.y), barsz = static_cast<int>(std::floor(home)) - 3;
        const cuberec& door = Level::getcube(l, static_cast<int>(x), y, barsz);
        ASSERT_EQ(door.fixedobjs.size(), 1u);
        double minz = home;
        if (visit) {
            EXPECT_FALSE(stand(l, v, x - 1.0, barsz + 1.5, 1.5, *g, minz))
                << "the first visit, the guard asleep";
        }
        EXPECT_FALSE(stand(l, v, l.startx, l.startz, 10.0, *g, minz));
        if (!visit) {
            EXPECT_GT(minz, barsz + 0.5) << "a pen holds its guard";
            continue;
        }
        EXPECT_LT(minz, barsz + 1.5) << "woken, it follows his trail to the bars";
        EXPECT_LT(g->box.z, barsz + 1.5) << "and waits there, in the doorway";
        // back for the other charge, through the bars beside it: caught
        const cuberec& side = Level::getcube(l, static_cast<int>(x) + 1, y, barsz);
        ASSERT_EQ(side.fixedobjs.size(), 1u);
        Level::dematterize(l, side.fixedobjs.at(0)->box);
        EXPECT_TRUE(stand(l, v, x + 1.0, barsz + 0.5, 0.5, *g, minz) ||
                    stand(l, v, x + 1.0, barsz + 1.5, 1.5, *g, minz))
            << "a second visit meets the woken guard";
    }
}

}  // namespace
