// nearby_test.cpp -- movers packed into a cell: the update's cut lists give the very results of the whole lists
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <random>
#include <unordered_map>
#include <vector>

#include "fixture.h"
#include "guards/badguy.h"
#include "main/game.h"
#include "objects/freeobj.h"
#include "player/collision.h"
#include "world/nearby.h"
#include "world/update.h"

namespace {

using maker = std::function<levelrec()>;

// Every bit play can change, in a fixed order: movers by their owners' order,
// the lists by the owners' indices, then every cell, the player and the draws.
std::vector<std::uint64_t> state(const levelrec& l, const veskrec& v)
{
    std::vector<std::uint64_t> s;
    // Each double is stored as its raw bits, so the two runs must match bit for bit: 0.0 and -0.0
    // count as different, and a NaN matches only the same NaN bits.
    auto d = [&](double x) { s.push_back(std::bit_cast<std::uint64_t>(x)); };
    auto b = [&](const box& x) {
        for (double c : {x.x, x.y, x.z, x.hx, x.hy, x.hz}) d(c);
    };
    // Object addresses differ between the two runs, so lists are recorded through stable numbers
    // instead. Guards take their store index, and free objects take 1000000 plus theirs, so the
    // two ranges stay apart while a store holds fewer than a million.
    std::unordered_map<const void*, std::uint64_t> id;
    for (std::size_t i = 0; i < l.guardstore.size(); ++i) id[l.guardstore[i].get()] = i;
    for (std::size_t i = 0; i < l.freestore.size(); ++i) id[l.freestore[i].get()] = 1000000 + i;
    // The length goes first so that neighbouring lists cannot shift into one another. id.at throws
    // if a list holds a pointer found in neither store.
    auto ids = [&](const auto& list) {
        s.push_back(list.size());
        for (const auto* p : list) s.push_back(id.at(p));
    };
    for (const auto& g : l.guardstore) {
        b(g->box);
        for (double x : {g->phase, g->vx, g->vy, g->vz, g->heading}) d(x);
        s.push_back(g->jumped);
    }
    for (const auto& o : l.freestore) {
        b(o->box);
        d(o->vy);
        d(o->dm);
    }
    for (const cuberec& c : l.cubes) {
        d(c.dm);
        d(c.scent);
        ids(c.badguys);
        ids(c.freeobjs);
    }
    ids(l.badguys);
    ids(l.freeobjs);
    ids(l.dmfree);
    // Cells are recorded by their index in the level, since their addresses are not comparable
    // between runs.
    for (const cuberec* c : l.dmcubes) s.push_back(static_cast<std::uint64_t>(Level::indexof(l, c)));
    d(l.clock);
    b(v.box);
    for (double x : {v.vx, v.vy, v.vz, v.heading, v.pitch, v.charge}) d(x);
    s.push_back(static_cast<std::uint64_t>(v.chances));
    s.push_back(static_cast<std::uint64_t>(v.charges));
    // The draws count is part of the state; play resets it to 0 before each run, so any difference
    // in how far it advances shows here.
    s.push_back(Badguy::draws());
    return s;
}

// The player walks into the room turning, jumps, and shoots now and then; the
// frame times run from a millionth of a second to half a second.
void script(gamerec& g, int f)
{
    // The input depends only on f, so both runs get identical input. Forward runs from frame 0 to
    // 60 of each 90. The mouse moves on frames 0..9 and 50..59 of each 50, with its second
    // argument f % 7 - 3 in -3..3. A jump starts at 5 and ends at 9 of each 70, and the button is
    // pressed at frames 44, 89 and so on.
    veskrec& v = g.vesk;
    if (f % 90 == 0) Vesk::startfwd(v);
    if (f % 90 == 60) Vesk::endfwd(v);
    if (f % 50 < 10) Vesk::movemouse(v, 37, f % 7 - 3);
    if (f % 70 == 5) Vesk::startjump(v);
    if (f % 70 == 9) Vesk::endjump(v);
    if (f % 45 == 44) Game::pressbutton(g);
}
// Frame f uses dts[f % 10], so frame 3 gets 1e-6 and frame 6 gets 0.5.
constexpr double dts[] = {0.011, 0.02, 0.011, 1e-6, 0.05, 0.011, 0.5, 0.017, 0.011, 0.003};

std::vector<std::vector<std::uint64_t>> play(const maker& make, bool literal, int frames,
                                             const std::function<void(levelrec&, int)>& also)
{
    // A global switch chooses whole lists (true) or cut lists (false). It is set back to false at
    // the end so later code starts with cut lists.
    Level::literalgathering = literal;
    Badguy::setdraws(0);
    gamerec g;
    g.levels.push_back(make());
    g.vesk = Game::freshplayer(g.levels[0]);
    std::vector<std::vector<std::uint64_t>> out;
    for (int f = 0; f < frames; ++f) {
        script(g, f);
        if (also) also(g.levels[0], f);
        // The lambda builds a fresh list of levels from make; step decides whether and when to
        // call it.
        Game::step(g, dts[f % std::size(dts)], [&] {
            std::vector<levelrec> fresh;
            fresh.push_back(make());
            return fresh;
        });
        // The state is recorded after every frame, so the first frame where the runs part can be
        // found.
        out.push_back(state(g.levels[0], g.vesk));
    }
    Level::literalgathering = false;
    return out;
}

// A new distribution is built on each call; it draws from r in [lo, hi).
double uniform(std::mt19937& r, double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(r); }

struct crowdcase {
    const char* what;
    maker make;
    std::function<void(levelrec&, int)> also;  // done before a frame, both ways alike
};

// 9 x 6 x 9 with a solid inner floor cell (4, 1, 4) under the crowd's cell
// (4, 2, 4); the player starts near a corner, facing the crowd.
levelrec hall()
{
    levelrec l = fixture::room(9, 6, 9);
    // All six walls set to 1 make cell (4, 1, 4) the solid floor under the crowd.
    Level::getcube(l, 4, 1, 4).walls = std::array<std::uint8_t, 6>{1, 1, 1, 1, 1, 1};
    l.startx = 1.5, l.starty = 1.306, l.startz = 1.5, l.startheading = 135.0;
    Level::touchall(l);
    return l;
}

std::vector<crowdcase> crowdcases()
{
    return {
        {"three hundred guards packed into one cell, at home there",
         [] {
             levelrec l = hall();
             // A fixed seed per case makes make() build the same level on every call, which both
             // plays rely on to start alike.
             std::mt19937 r(1);
             // x and z in 4.02..4.98 keep every guard inside cell 4 in both axes, clear of its
             // edges.
             for (int i = 0; i < 300; ++i)
                 fixture::put_guard(l, uniform(r, 4.02, 4.98), 2.499, uniform(r, 4.02, 4.98), uniform(r, 0, 360));
             return l;
         }, {}},
        {"three hundred guards packed into one cell, their homes all about",
         [] {
             levelrec l = hall();
             std::mt19937 r(2);
             for (int i = 0; i < 300; ++i) {
                 badguyrec* g = fixture::put_guard(l, uniform(r, 4.02, 4.98), 2.499, uniform(r, 4.02, 4.98), 0.0);
                 g->homex = uniform(r, 1.4, 7.6), g->homey = 1.499, g->homez = uniform(r, 1.4, 7.6);
                 // Home headings run well beyond one turn either way.
                 g->homeheading = uniform(r, -720, 720);
             }
             return l;
         }, {}},
        {"two hundred guards on one spot, and a few roaming",
         [] {
             levelrec l = hall();
             // Two hundred guards with identical boxes test how ties are ordered.
             for (int i = 0; i < 200; ++i) fixture::put_guard(l, 4.5, 2.499, 4.5, 90.0);
             // i % 6 spreads x over 1.5..6.5, with z 6.5 for the first six and 7.5 for the rest;
             // for example i = 7 gives x 2.5, z 7.5 and heading 210.
             for (int i = 0; i < 12; ++i) fixture::put_guard(l, 1.5 + (i % 6), 1.499, i < 6 ? 6.5 : 7.5, 30.0 * i);
             return l;
         }, {}},
        {"guards at opposite corners of a cell, one corner listed after the other",
         [] {
             levelrec l = hall();
             for (int i = 0; i < 240; ++i) {
                 // The first 120 guards go to (4.05, 4.05) and the last 120 to (4.95, 4.95), so
                 // each corner is a contiguous run in the store.
                 const double at = i < 120 ? 4.05 : 4.95;
                 fixture::put_guard(l, at, 2.499, at, 0.0);
             }
             return l;
         }, {}},
        {"a crowd whose floor is shot away and comes back",
         [] {
             levelrec l = hall();
             std::mt19937 r(3);
             for (int i = 0; i < 150; ++i)
                 fixture::put_guard(l, uniform(r, 4.1, 4.9), 2.499, uniform(r, 4.1, 4.9), uniform(r, 0, 360));
             for (int i = 0; i < 40; ++i)
                 fixture::put_free(l, i % 3, uniform(r, 4.1, 4.9), uniform(r, 2.1, 2.9), uniform(r, 4.1, 4.9));
             return l;
         },
         [](levelrec& l, int f) {
             // The box centred on (4.5, 1.5, 4.5) with half-size 0.4 lies inside the floor cell
             // (4, 1, 4). Both plays call this before the same frames.
             if (f == 20 || f == 160) Level::dematterize(l, {4.5, 1.5, 4.5, 0.4, 0.4, 0.4});
         }},
        {"four hundred charges and bribes in the air of one cell, some out of reality",
         [] {
             levelrec l = hall();
             std::mt19937 r(4);
             for (int i = 0; i < 400; ++i) {
                 freeobjrec* o = fixture::put_free(l, i % 2, uniform(r, 4.05, 4.95), uniform(r, 2.2, 2.95), uniform(r, 4.05, 4.95));
                 // Every seventh object (i = 0, 7, 14, ...) gets a dm in 0.1..1 and is pushed onto
                 // dmfree.
                 if (i % 7 == 0) o->dm = uniform(r, 0.1, 1.0), Level::pushfront(l.dmfree, o);
             }
             return l;
         }, {}},
        {"a wide guard gone home out of the gathered cells, still overlapping its crowd's neighbour",
         [] {
             // m stands on the cell's edge, apart from a crowd on the far side; b shares
             // m's spot and goes home past the cells gathered round m, where its wide
             // box still overlaps m's. The update never shows b to m.
             levelrec l = hall();
             for (int i = 0; i < 20; ++i) fixture::put_guard(l, 4.95, 2.499, 4.5, 0.0);
             fixture::put_guard(l, 4.0, 2.499, 4.5, 0.0);
             badguyrec* b = fixture::put_guard(l, 4.0, 2.499, 4.5, 0.0);
             // A half-width of 0.9 makes b span x from 3.1 to 4.9.
             b->box.hx = 0.9;
             b->homex = 5.2;
             return l;
         }, {}},
        {"movers of every size from 0.01 to 1 packed into one cell high up, falling out of it",
         [] {
             levelrec l = hall();
             std::mt19937 r(6);
             auto size = [&](box& b) {
                 // Each axis is chosen independently: when r() % 3 is nonzero the half-size is
                 // small (0.01..0.1), otherwise large (0.6..1.0).
                 for (double* h : {&b.hx, &b.hy, &b.hz}) *h = r() % 3 ? uniform(r, 0.01, 0.1) : uniform(r, 0.6, 1.0);
             };
             for (int i = 0; i < 60; ++i) {
                 // Free objects start in cell (6, 4, 6) and the guards in cell (2, 4, 6), both
                 // high up with downward vy.
                 freeobjrec* o = fixture::put_free(l, i % 2, uniform(r, 6.02, 6.98), uniform(r, 4.02, 4.98), uniform(r, 6.02, 6.98));
                 size(o->box);
                 o->vy = uniform(r, -20, 0);
                 badguyrec* g = fixture::put_guard(l, uniform(r, 2.02, 2.98), uniform(r, 4.02, 4.98), uniform(r, 6.02, 6.98), 0.0);
                 size(g->box);
                 g->vy = uniform(r, -20, 0);
                 g->homex = uniform(r, 1.5, 7.5), g->homey = 1.5, g->homez = uniform(r, 5.5, 7.5);
             }
             return l;
         }, {}},
        {"a column of free objects of every size falling onto one another",
         [] {
             levelrec l = hall();
             std::mt19937 r(5);
             double y = 2.05;
             // The loop ends after 120 objects or once the stack reaches y 4.8.
             for (int i = 0; i < 120 && y < 4.8; ++i) {
                 const double h = uniform(r, 0.01, 0.03);
                 // The centre sits at y + h, so the object's bottom rests at y.
                 freeobjrec* o = fixture::put_free(l, i % 2, 6.5, y + h, 6.5);
                 o->box.hx = uniform(r, 0.01, 0.4), o->box.hz = uniform(r, 0.01, 0.4), o->box.hy = h;
                 o->vy = uniform(r, -3, 1);
                 if (i % 5 == 0) o->dm = 0.5, Level::pushfront(l.dmfree, o);
                 // The next bottom is this top plus a gap of up to 0.004; y 2.05 with h 0.02 gives
                 // a top of 2.09 and a next y in 2.09..2.094.
                 y += 2 * h + uniform(r, 0.0, 0.004);
             }
             Level::touchall(l);
             return l;
         }, {}},
    };
}

TEST(Crowds, CutListsPlayTheSameAsWholeLists)
{
    for (const crowdcase& c : crowdcases()) {
        SCOPED_TRACE(c.what);
        const auto whole = play(c.make, true, 240, c.also);
        const auto cut = play(c.make, false, 240, c.also);
        ASSERT_EQ(whole.size(), cut.size());
        for (std::size_t f = 0; f < whole.size(); ++f) {
            // The scan stops at the first differing frame, since every later frame follows from
            // it. at equals the shorter length when one state is a prefix of the other.
            if (whole[f] == cut[f]) continue;
            std::size_t at = 0;
            while (at < whole[f].size() && at < cut[f].size() && whole[f][at] == cut[f][at]) ++at;
            ADD_FAILURE() << "frame " << f << " differs first at word " << at << " of " << whole[f].size();
            break;
        }
        // Something moved, so that sameness says something.
        EXPECT_NE(whole.front(), whole.back());
    }
}

// The cut list itself, for every mover of every crowd as play leaves it: the
// one box that decides when some box meets the mover, else every box within
// reach, in the whole list's order.
TEST(Crowds, CutListIsTheDecidingBoxOrTheBoxesInReachInOrder)
{
    int alone = 0, cut = 0, checked = 0;
    for (const crowdcase& c : crowdcases()) {
        SCOPED_TRACE(c.what);
        gamerec g;
        g.levels.push_back(c.make());
        g.vesk = Game::freshplayer(g.levels[0]);
        // These frames run without the script, so the player gives no input.
        for (int f = 0; f < 30; ++f) {
            if (c.also) c.also(g.levels[0], f);
            Game::step(g, 0.011, [&] {
                std::vector<levelrec> fresh;
                fresh.push_back(c.make());
                return fresh;
            });
        }
        levelrec& l = g.levels[0];
        // list is a pointer to the cell's list member, and acts is the test for whether two boxes
        // meet.
        auto check = [&](auto& store, auto list, auto acts) {
            // The crowds object is shared by every nearby call in this check.
            Level::crowds<std::remove_reference_t<decltype(*store[0])>> all;
            std::vector<const box*> whole, part;
            for (auto& m : store) {
                // The same surrounding cells feed both calls, so the two results differ only by
                // the gathering mode.
                const Level::cubelistrec around = Level::cubelist(l, m->box);
                Level::literalgathering = true;
                Level::nearby(l, all, list, *m, around, acts, whole);
                Level::literalgathering = false;
                Level::nearby(l, all, list, *m, around, acts, part);
                ++checked;
                bool decided = false;
                // The mover counts as decided if any box in the whole list meets it.
                for (const box* b : whole) decided = decided || acts(m->box, *b);
                if (decided) {
                    // An ASSERT failure here returns from the lambda, ending the checks for this
                    // store.
                    ASSERT_EQ(part.size(), 1u);
                    EXPECT_TRUE(acts(m->box, *part[0]));
                    EXPECT_NE(std::find(whole.begin(), whole.end(), part[0]), whole.end());
                    ++alone;
                    continue;
                }
                std::vector<const box*> want;
                for (const box* b : whole)
                    if (b != &m->box && Level::withinreach(m->box, *b)) want.push_back(b);
                EXPECT_EQ(part, want);
                // Counts movers whose cut list came out shorter than the whole one.
                cut += part.size() < whole.size();
            }
        };
        check(l.guardstore, &cuberec::badguys, Collision::incollision);
        // Only the free objects in the level's freeobjs list are checked, copied into a vector;
        // store[0] above is used only inside decltype, so an empty store is not indexed.
        std::vector<freeobjrec*> live(l.freeobjs.begin(), l.freeobjs.end());
        check(live, &cuberec::freeobjs, Freeobj::holds);
    }
    // Both thresholds make sure each branch of the check was actually exercised.
    EXPECT_GT(alone, 1000);
    EXPECT_GT(cut, 5);
    std::printf("%d movers: %d decided by one box, %d others with a shorter list\n", checked, alone, cut);
}

}  // namespace
