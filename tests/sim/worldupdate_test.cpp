// worldupdate_test.cpp -- gathering around a box, aging, the Dematterizer, movers, scent, pick-ups
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "fixture.h"
#include "world/levelwriter.h"
#include "playscript.h"
#include "world/levelfile.h"
#include "world/update.h"

namespace {

// Returns a pointer into the level's cube storage, so tests can compare cells by identity and set
// their fields in place.
cuberec* cell(levelrec& l, int x, int y, int z) { return &Level::getcube(l, x, y, z); }

// cellflags must be what a fresh recomputation gives.
void expect_flags_fresh(levelrec& l)
{
    // Copies the flags before touchall recomputes them in place, so any cell the code under test
    // left with stale flags shows up as a difference.
    const std::vector<std::uint8_t> kept = l.cellflags;
    Level::touchall(l);
    EXPECT_EQ(kept, l.cellflags);
}

void makesolid(levelrec& l, int x, int y, int z)
{
    // Zeroing all six wall entries is how this file makes a cell solid; cubelist then yields a
    // unit box for it. touchcell must follow, or cellflags would disagree with the walls and
    // expect_flags_fresh would fail.
    cell(l, x, y, z)->walls = std::array<std::uint8_t, 6>{};
    Level::touchcell(l, Level::cellindex(l, x, y, z));
}

bool listed(const std::vector<freeobjrec*>& list, const freeobjrec* o)
{
    // Compares pointers, not contents, so two objects equal in every field still count as
    // different entries.
    return std::find(list.begin(), list.end(), o) != list.end();
}

// The player standing on the floor of a room's first inner layer.
veskrec player_at(double x, double z)
{
    veskrec v;
    v.box.x = x;
    // The same height the tests give l.starty; trunc puts the player in layer 1.
    v.box.y = 1.306;
    v.box.z = z;
    return v;
}

TEST(Cubelist, CellsAndObstacleOrder)
{
    levelrec l = fixture::room(6, 4, 6);
    makesolid(l, 2, 1, 4);
    cell(l, 3, 0, 4)->dm = 0.5;  // dematterized floor: no unit box
    fixedobjrec* stepobj = fixture::put_fixed(l, step, 2.5, 1.25, 3.5);
    fixedobjrec* barsA = fixture::put_fixed(l, barsxy, 3.5, 1.5, 4.5);
    fixedobjrec* barsB = fixture::put_fixed(l, barszy, 3.5, 1.5, 4.5);  // cell list now [B, A]
    fixedobjrec* gone = fixture::put_fixed(l, barsxz, 2.5, 2.5, 4.5);
    // A dematterized fixed object is left out of the obstacles, which is why only three fixed
    // boxes are expected below.
    gone->dm = 0.3;

    // The expected ranges show the gathering spans trunc(centre - h - 0.5) to trunc(centre + h +
    // 0.5) on each axis: x 3.2±0.58 gives 2..3, y 1.5±0.8 gives 0..2, and z 3.9±0.58 gives 3..4.
    const box b{3.2, 1.5, 3.9, 0.08, 0.3, 0.08};
    Level::cubelistrec r = Level::cubelist(l, b);

    // x 2..3, y 0..2, z 3..4 (trunc(3.9 + 0.58) = 4): 12 cells, decreasing x, then y, then z.
    std::vector<cuberec*> expect;
    for (int x = 3; x >= 2; --x)
        for (int y = 2; y >= 0; --y)
            for (int z = 4; z >= 3; --z) expect.push_back(cell(l, x, y, z));
    EXPECT_EQ(r.cells, expect);

    // Fixed objects' own boxes, increasing cells, each cell's in reverse list
    // order; then new unit boxes of the impermeable cells, decreasing.
    ASSERT_EQ(r.obstacles.size(), 3u + 4u);
    // The step sits in cell (2,1,3), which comes before (3,1,4) in increasing order. That cell's
    // list [B, A] is read back to front, giving A then B.
    EXPECT_EQ(r.obstacles[0], &stepobj->box);
    EXPECT_EQ(r.obstacles[1], &barsA->box);
    EXPECT_EQ(r.obstacles[2], &barsB->box);
    // Listed in the gathering's decreasing order, the reverse of the order used for fixed objects.
    const int units[4][3] = {{3, 0, 3}, {2, 1, 4}, {2, 0, 4}, {2, 0, 3}};
    for (int i = 0; i < 4; ++i) {
        const box& u = *r.obstacles[3 + i];
        EXPECT_EQ(u.x, units[i][0] + 0.5) << i;
        EXPECT_EQ(u.y, units[i][1] + 0.5) << i;
        EXPECT_EQ(u.z, units[i][2] + 0.5) << i;
        EXPECT_EQ(u.hx, 0.5);
        EXPECT_EQ(u.hy, 0.5);
        EXPECT_EQ(u.hz, 0.5);
    }

    // The result can be moved (as it is when returned) without its boxes moving.
    const box* first = r.obstacles[3];
    // A moved std::vector hands over its buffer, so pointers that obstacles holds into cellboxes
    // stay valid. A copy would leave them pointing into r.
    Level::cubelistrec moved = std::move(r);
    EXPECT_EQ(moved.obstacles[3], first);
    // The first unit box in obstacles is the last one stored in cellboxes, so cellboxes is filled
    // in the opposite order.
    EXPECT_EQ(first, &moved.cellboxes[moved.cellboxes.size() - 1]);
}

TEST(Updatedm, AgingAndLeaving)
{
    levelrec l = fixture::room(5, 4, 5);
    veskrec v;
    freeobjrec* o = fixture::put_free(l, charge_kind, 2.5, 1.075, 2.5);
    fixedobjrec* f = fixture::put_fixed(l, step, 2.5, 1.25, 2.5);
    // A shot centred in cell (2,1,2) takes that cell, the charge lying in it and the step filed in
    // it.
    Level::dematterize(l, {2.5, 1.5, 2.5, 0.4, 0.4, 0.4});
    ASSERT_EQ(l.dmcubes.size(), 1u);
    ASSERT_EQ(l.dmfree.size(), 1u);
    ASSERT_EQ(l.dmfixed.size(), 1u);

    // Free objects lose 0.4 of dm per second. After 249 frames of 0.01 s the charge holds 1 -
    // 0.996 = 0.004, so it is still listed. Two more frames take it to zero or below.
    for (int i = 0; i < 249; ++i) Level::updatedm(l, v, 0.01);
    EXPECT_EQ(l.dmfree.size(), 1u) << "a free object is out for 2.5 s";
    for (int i = 0; i < 2; ++i) Level::updatedm(l, v, 0.01);
    EXPECT_TRUE(l.dmfree.empty());
    EXPECT_EQ(o->dm, 0.0);
    // Cells and fixed objects lose only 0.2 per second: 1 - 0.502 = 0.498 after 2.51 s.
    EXPECT_NEAR(cell(l, 2, 1, 2)->dm, 1.0 - 0.2 * 2.51, 1e-9);
    EXPECT_NEAR(f->dm, 1.0 - 0.2 * 2.51, 1e-9);

    // 499 frames in all is 4.99 s, leaving the cell 0.002. The cell_dm flag must stay set while
    // any dm remains.
    for (int i = 0; i < 248; ++i) Level::updatedm(l, v, 0.01);
    EXPECT_EQ(l.dmcubes.size(), 1u) << "a cell is out for 5 s";
    EXPECT_TRUE(l.cellflags[Level::cellindex(l, 2, 1, 2)] & Level::cell_dm);
    for (int i = 0; i < 2; ++i) Level::updatedm(l, v, 0.01);
    // The fixed object empties at the same rate as its cell and leaves in the same frame.
    EXPECT_TRUE(l.dmcubes.empty());
    EXPECT_TRUE(l.dmfixed.empty());
    EXPECT_EQ(cell(l, 2, 1, 2)->dm, 0.0);
    EXPECT_EQ(f->dm, 0.0);
    expect_flags_fresh(l);
}

TEST(Updatedm, SurvivorsComeOutReversed)
{
    levelrec l = fixture::room(6, 4, 5);
    veskrec v;
    cuberec *a = cell(l, 1, 1, 1), *b = cell(l, 2, 1, 1), *c = cell(l, 3, 1, 1), *d = cell(l, 4, 1, 1);
    a->dm = 1.0;
    b->dm = 0.01;  // leaves
    c->dm = 0.5;
    d->dm = 0.02;  // reaches exactly 0.0: leaves too
    l.dmcubes = {a, b, c, d};
    // Sets flags for the dm values written by hand, so the final freshness check tests only what
    // updatedm changes.
    Level::touchall(l);
    freeobjrec* fo[3];
    for (int i = 0; i < 3; ++i) fo[i] = fixture::put_free(l, charge_kind, 1.5 + i, 1.5, 2.5);
    fo[0]->dm = 1.0, fo[1]->dm = 0.03, fo[2]->dm = 1.0;
    l.dmfree = {fo[0], fo[1], fo[2]};
    fixedobjrec* fx[3];
    for (int i = 0; i < 3; ++i) fx[i] = fixture::put_fixed(l, step, 1.5 + i, 1.25, 3.5);
    fx[0]->dm = 0.01, fx[1]->dm = 0.5, fx[2]->dm = 0.7;
    l.dmfixed = {fx[0], fx[1], fx[2]};

    // One 0.1 s step: cells and fixed objects lose 0.02 and free objects lose 0.04. An entry at
    // zero or below is dropped with dm set to 0.0, and the survivors are written back in reverse
    // order, e.g. [a, b, c, d] becomes [c, a].
    Level::updatedm(l, v, 0.1);
    EXPECT_EQ(l.dmcubes, (std::vector<cuberec*>{c, a}));
    EXPECT_EQ(b->dm, 0.0);
    EXPECT_EQ(d->dm, 0.0);
    EXPECT_NEAR(a->dm, 0.98, 1e-12);
    EXPECT_EQ(l.dmfree, (std::vector<freeobjrec*>{fo[2], fo[0]}));
    EXPECT_NEAR(fo[0]->dm, 0.96, 1e-12);
    EXPECT_EQ(fo[1]->dm, 0.0);
    EXPECT_EQ(l.dmfixed, (std::vector<fixedobjrec*>{fx[2], fx[1]}));
    EXPECT_EQ(fx[0]->dm, 0.0);
    expect_flags_fresh(l);
}

TEST(Dematterize, HitCellIsClampedInside)
{
    struct row {
        double x, y, z;
        int cx, cy, cz;
    } rows[] = {
        {2.7, 1.5, 2.2, 2, 1, 2},
        {0.3, 1.5, 2.5, 1, 1, 2},   // aimed at the outer layer
        {-0.7, 0.2, 2.5, 1, 1, 2},  // trunc(-0.7) is 0
        {-3.0, 1.5, 2.5, 1, 1, 2},
        {-3.0, 0.2, 0.3, 1, 1, 1},  // the gathering around it starts before the array
        {9.5, 7.0, 5.9, 4, 2, 4},   // beyond the far ends: size - 2
        {5.2, 3.0, 4.0, 4, 2, 4},
    };
    // Each row's expected cell is trunc of the shot centre clamped to 1..size-2 per axis. For
    // example, x 9.5 gives 9, clamped to 4, and y 7.0 in a room 4 high clamps to 2.
    for (const row& r : rows) {
        // A fresh room for each row, so no dm carries over between rows.
        levelrec l = fixture::room(6, 4, 6);
        Level::dematterize(l, {r.x, r.y, r.z, 0.4, 0.4, 0.4});
        cuberec* hit = cell(l, r.cx, r.cy, r.cz);
        EXPECT_EQ(l.dmcubes, std::vector<cuberec*>{hit}) << r.x << " " << r.y << " " << r.z;
        EXPECT_EQ(hit->dm, 1.0);
        int opened = 0;
        // Counts every cell with matter removed, so a gathering that opened neighbours by mistake
        // would show up.
        for (const cuberec& c : l.cubes) opened += c.dm > 0.0;
        EXPECT_EQ(opened, 1) << "only the hit cell";
        expect_flags_fresh(l);
    }
}

TEST(Dematterize, ObjectsInAndAroundTheHitCell)
{
    levelrec l = fixture::room(6, 4, 6);
    const box shot{2.5, 1.5, 2.5, 0.4, 0.4, 0.4};  // spans 2.1 .. 2.9 on each axis
    fixedobjrec* inside = fixture::put_fixed(l, step, 2.5, 1.25, 2.5);      // hit cell
    freeobjrec* lying = fixture::put_free(l, charge_kind, 2.95, 1.075, 2.95);  // hit cell, beside the shot
    freeobjrec* reaching = fixture::put_free(l, teleporter_kind, 3.3, 1.5, 2.5);  // next cell, from x 2.82
    freeobjrec* touching = fixture::put_free(l, bribe_kind, 3.0, 1.5, 2.5);   // face to face on x
    freeobjrec* away = fixture::put_free(l, charge_kind, 3.5, 1.5, 3.5);
    fixedobjrec* bars = fixture::put_fixed(l, barsxy, 2.5, 1.5, 3.0);         // filed in (2,1,3), z 2.975..3.025
    fixedobjrec* farbars = fixture::put_fixed(l, barsxy, 2.5, 1.5, 3.5);
    // The touching object's edge must equal the shot's edge exactly, so the test checks that equal
    // edges do not count as overlap.
    ASSERT_EQ(touching->box.x - touching->box.hx, shot.x + shot.hx);

    Level::dematterize(l, shot);
    EXPECT_EQ(inside->dm, 1.0);
    EXPECT_EQ(lying->dm, 1.0);
    EXPECT_EQ(reaching->dm, 1.0);
    EXPECT_EQ(touching->dm, 0.0);
    EXPECT_EQ(away->dm, 0.0);
    EXPECT_EQ(bars->dm, 0.0) << "filed in (2,1,3) but its box starts at z 2.975, beyond the shot";
    EXPECT_EQ(farbars->dm, 0.0);
    EXPECT_EQ(l.dmfixed, std::vector<fixedobjrec*>{inside});
    // Both the free object lying in the hit cell and the one only reaching into it from the next
    // cell are listed, each once.
    EXPECT_EQ(l.dmfree, (std::vector<freeobjrec*>{reaching, lying}));
    EXPECT_EQ(cell(l, 3, 1, 2)->dm, 0.0) << "cells the shot only touches keep their matter";

    // Shot again a second later: back to 1.0, nothing listed twice.
    veskrec v;
    // One second on, the cell holds 0.8 and the free objects 0.6. The second shot must restore 1.0
    // without adding duplicates to any list.
    Level::updatedm(l, v, 1.0);
    bars->box.z = 2.85;  // now overlapping the shot (moved by hand for the test)
    Level::dematterize(l, shot);
    EXPECT_EQ(cell(l, 2, 1, 2)->dm, 1.0);
    EXPECT_EQ(l.dmcubes.size(), 1u);
    EXPECT_EQ(lying->dm, 1.0);
    EXPECT_EQ(l.dmfree.size(), 2u);
    // Only the newly overlapping bars are added, at the front of the list, ahead of the step
    // already there.
    EXPECT_EQ(l.dmfixed, (std::vector<fixedobjrec*>{bars, inside}));
    expect_flags_fresh(l);
}

TEST(Movefreeobj, FreeObjectsAreObstaclesToEachOther)
{
    levelrec l = fixture::room(5, 5, 5);
    fixture::put_free(l, teleporter_kind, 2.5, 1.48, 2.5);  // top at 1.96
    freeobjrec* c = fixture::put_free(l, charge_kind, 2.5, 2.6, 2.5);
    // 300 frames of 0.011 s is 3.3 s, long enough for the charge to fall from 2.6 and settle.
    for (int i = 0; i < 300; ++i) Level::movefreeobj(l, 0.011);
    // The charge must rest on the teleporter's top within 0.02, not fall through it to the floor.
    EXPECT_GT(c->box.y - c->box.hy, 1.96);
    EXPECT_LT(c->box.y - c->box.hy, 1.98);
    EXPECT_TRUE(listed(cell(l, 2, 2, 2)->freeobjs, c));
    expect_flags_fresh(l);
}

TEST(Movefreeobj, RefilingByIdentity)
{
    levelrec l = fixture::room(5, 5, 5);
    // Three charges in cell (2, 2, 2); the two outer ones hang dematterized.
    freeobjrec* a = fixture::put_free(l, charge_kind, 2.2, 2.5, 2.5);
    freeobjrec* m = fixture::put_free(l, charge_kind, 2.5, 2.5, 2.5);
    freeobjrec* b = fixture::put_free(l, charge_kind, 2.8, 2.5, 2.5);
    freeobjrec* below = fixture::put_free(l, bribe_kind, 2.5, 1.1, 3.5);
    // Dematterized free objects hang in place, so only m falls out of the cell.
    a->dm = b->dm = 1.0;
    ASSERT_EQ(cell(l, 2, 2, 2)->freeobjs, (std::vector<freeobjrec*>{b, m, a}));
    int frames = 0;
    // Runs until m's centre leaves layer 2. The 500-frame cap turns a stuck object into a failed
    // ASSERT instead of an endless loop.
    while (static_cast<int>(m->box.y) == 2 && frames < 500) {
        Level::movefreeobj(l, 0.011);
        ++frames;
    }
    ASSERT_LT(frames, 500);
    // The cell list is rebuilt from its remaining members, [b, m, a] without m, read back to
    // front.
    EXPECT_EQ(cell(l, 2, 2, 2)->freeobjs, (std::vector<freeobjrec*>{a, b})) << "the others, reversed";
    EXPECT_EQ(cell(l, 2, 1, 2)->freeobjs, std::vector<freeobjrec*>{m});
    // The level's own list still holds all four objects: none lost or duplicated by the refiling.
    EXPECT_EQ(l.freeobjs.size(), 4u);
    EXPECT_TRUE(listed(cell(l, 2, 1, 3)->freeobjs, below));
    expect_flags_fresh(l);
}

TEST(Movebadguys, GuardRefiledWhenItCrossesACell)
{
    levelrec l = fixture::room(5, 4, 8);
    badguyrec* g = fixture::put_guard(l, 2.5, 1.5, 2.5, 180.0);  // walks toward +z
    cuberec* from = cell(l, 2, 1, 2);
    veskrec v;
    int frames = 0;
    // The guard's current cell is found by truncating its centre on each axis.
    auto now = [&] { return cell(l, int(g->box.x), int(g->box.y), int(g->box.z)); };
    while (now() == from && frames < 500) {
        // The clock is advanced by the frame time, as update does (see the scent test below).
        l.clock += 0.011;
        Level::movebadguys(l, v, 0.011);
        ++frames;
    }
    ASSERT_LT(frames, 500);
    EXPECT_TRUE(from->badguys.empty());
    EXPECT_EQ(now()->badguys, std::vector<badguyrec*>{g});
    EXPECT_EQ(l.badguys, std::vector<badguyrec*>{g});
    expect_flags_fresh(l);
}

TEST(Movebadguys, ScentArrayRowsAlongXColumnsAlongZ)
{
    // Scent in one neighbouring cell of the guard's layer turns the guard toward it.
    struct row {
        int ox, oz;
        double heading;
        int turn;  // sign of the heading change
    } rows[] = {{1, 0, 0, +1}, {-1, 0, 0, -1}, {0, 1, 90, +1}, {0, -1, 90, -1}};
    for (const row& r : rows) {
        levelrec l = fixture::room(7, 4, 7);
        badguyrec* g = fixture::put_guard(l, 3.3, 1.5, 3.3, r.heading);
        cell(l, 3 + r.ox, 1, 3 + r.oz)->scent = 50.0;
        // A stronger scent one layer up, at the offset with x and z exchanged; the guard's turn
        // must not follow it.
        cell(l, 3 - r.oz, 2, 3 + r.ox)->scent = 500.0;  // another layer: not in the array
        veskrec v;
        Level::movebadguys(l, v, 0.011);
        // Compares only the sign of the heading change against the row's expected turn.
        EXPECT_EQ(g->heading > r.heading ? 1 : g->heading < r.heading ? -1 : 0, r.turn) << r.ox << " " << r.oz;
    }
}

TEST(Scent, PlayerRaisesGuardsLower)
{
    levelrec l = fixture::room(9, 4, 7);
    veskrec v = player_at(2.5, 2.5);
    fixture::put_guard(l, 4.5, 1.5, 2.5, 0);  // its cells x 3..5 share x 3 with the player's 1..3
    fixture::put_guard(l, 6.5, 1.5, 4.5, 0);
    l.clock = 19.9;
    // update adds the frame time to the clock: 19.9 + 0.1 = 20.0.
    EXPECT_EQ(Level::update(l, v, 0.1), outcome::nothing);
    EXPECT_DOUBLE_EQ(l.clock, 20.0);
    struct row {
        int x, y, z;
        double scent;
    } rows[] = {
        {1, 0, 1, 2.0},  {2, 1, 2, 2.0},  {2, 2, 3, 2.0},   // player only
        {3, 1, 2, 1.8},  {3, 0, 1, 1.8},                     // player and first guard
        {4, 1, 2, -0.2}, {4, 2, 3, -0.2},                    // first guard only
        {5, 1, 3, -0.4}, {5, 0, 3, -0.4},                    // both guards
        {7, 1, 5, -0.2}, {6, 1, 5, -0.2}, {5, 1, 4, -0.2},   // second guard only
        {2, 1, 4, 0.0},  {4, 1, 0, 0.0}, {8, 1, 2, 0.0},     // out of reach
    };
    // Each mover marks the 3×3×3 cells around its own cell: the player +2.0, each guard -0.2, and
    // overlaps add. The player at cell (2,1,2) covers x 1..3, and the first guard at (4,1,2)
    // covers x 3..5, so x 3 gets 2.0 - 0.2 = 1.8.
    for (const row& r : rows) EXPECT_NEAR(cell(l, r.x, r.y, r.z)->scent, r.scent, 1e-9) << r.x << r.y << r.z;
}

TEST(Movevesk, WhichChargeIsTaken)
{
    // The player touches the charge at its feet; another charge is near. The
    // first charge of F (the gathering reversed) goes.
    struct row {
        const char* what;
        double ox, oz;
        bool other_first;  // put the other charge before the touched one
        bool other_goes;
    } rows[] = {
        {"other in a lower cell", 1.5, 2.5, false, true},
        {"other in a higher cell", 3.5, 2.5, false, false},
        {"same cell, other at the front", 2.9, 2.9, false, false},
        {"same cell, other behind", 2.9, 2.9, true, true},
    };
    for (const row& r : rows) {
        levelrec l = fixture::room(6, 4, 6);
        freeobjrec *touched, *other;
        // Cell lists hold the newest object first. So F, reversing the gathering, meets same-cell
        // objects in placement order, and placing the other charge first makes it the one taken.
        if (r.other_first) {
            other = fixture::put_free(l, charge_kind, r.ox, 1.075, r.oz);
            touched = fixture::put_free(l, charge_kind, 2.5, 1.075, 2.5);
        } else {
            touched = fixture::put_free(l, charge_kind, 2.5, 1.075, 2.5);
            other = fixture::put_free(l, charge_kind, r.ox, 1.075, r.oz);
        }
        veskrec v = player_at(2.5, 2.5);
        EXPECT_EQ(Level::movevesk(l, v, 0.01), outcome::nothing) << r.what;
        EXPECT_EQ(v.charges, 1) << r.what;
        // Exactly one charge goes per frame, since the count rises only to 1.
        const freeobjrec* gone = r.other_goes ? other : touched;
        const freeobjrec* stays = r.other_goes ? touched : other;
        EXPECT_FALSE(listed(l.freeobjs, gone)) << r.what;
        EXPECT_TRUE(listed(l.freeobjs, stays)) << r.what;
        EXPECT_FALSE(listed(Level::getcube(l, int(gone->box.x), 1, int(gone->box.z)).freeobjs, gone)) << r.what;
        EXPECT_TRUE(listed(Level::getcube(l, int(stays->box.x), 1, int(stays->box.z)).freeobjs, stays)) << r.what;
        expect_flags_fresh(l);
    }
}

TEST(Movevesk, PickupRemovesEqualObjectsAndReversesTheLists)
{
    levelrec l = fixture::room(6, 4, 6);
    freeobjrec* far = fixture::put_free(l, charge_kind, 4.5, 1.075, 4.5);        // outside the player's cells
    freeobjrec* twin1 = fixture::put_free(l, charge_kind, 2.5, 1.075, 2.5);
    freeobjrec* twin2 = fixture::put_free(l, charge_kind, 2.5, 1.075, 2.5);      // equal in every field
    freeobjrec* b1 = fixture::put_free(l, bribe_kind, 1.3, 1.1, 1.3);
    freeobjrec* b2 = fixture::put_free(l, bribe_kind, 1.7, 1.1, 1.7);
    freeobjrec* tele = fixture::put_free(l, teleporter_kind, 3.5, 1.48, 3.5);
    ASSERT_EQ(cell(l, 1, 1, 1)->freeobjs, (std::vector<freeobjrec*>{b2, b1}));
    // The level list, like each cell list, holds the newest object first.
    ASSERT_EQ(l.freeobjs, (std::vector<freeobjrec*>{tele, b2, b1, twin2, twin1, far}));

    veskrec v = player_at(2.5, 2.5);
    EXPECT_EQ(Level::movevesk(l, v, 0.01), outcome::nothing);
    // Both twins are removed, yet only one charge is counted.
    EXPECT_EQ(v.charges, 1);
    // The level list without the twins, read back to front.
    EXPECT_EQ(l.freeobjs, (std::vector<freeobjrec*>{far, b1, b2, tele}));
    EXPECT_TRUE(cell(l, 2, 1, 2)->freeobjs.empty());
    // Even cells where nothing was taken are rebuilt in reversed order.
    EXPECT_EQ(cell(l, 1, 1, 1)->freeobjs, (std::vector<freeobjrec*>{b1, b2})) << "every nearby cell is rebuilt";
    EXPECT_EQ(cell(l, 4, 1, 4)->freeobjs, std::vector<freeobjrec*>{far});
    expect_flags_fresh(l);
}

TEST(Movevesk, Outcomes)
{
    struct row {
        const char* what;
        int kind;  // free object at the player's feet, or -1 for a guard
        double dm;
        int charges, chances;
        outcome expect;
        bool removed;
        int charges_after, chances_after;
    } rows[] = {
        {"charge", charge_kind, 0.0, 0, 5, outcome::nothing, true, 1, 5},
        {"dematterized charge", charge_kind, 0.7, 2, 5, outcome::nothing, true, 3, 5},
        {"bribe", bribe_kind, 0.0, 0, 5, outcome::nothing, true, 0, 6},
        {"teleporter with 9", teleporter_kind, 0.0, 9, 5, outcome::teleport, false, 0, 5},
        {"teleporter with 8", teleporter_kind, 0.0, 8, 5, outcome::nothing, false, 8, 5},
        {"guard", -1, 0.0, 0, 5, outcome::caught, false, 0, 4},
        {"guard, last chance", -1, 0.0, 0, 1, outcome::lost, false, 0, 0},
    };
    for (const row& r : rows) {
        levelrec l = fixture::room(6, 4, 6);
        // A known start position, so being sent back can be told apart from standing still.
        l.startx = 1.5, l.starty = 1.306, l.startz = 4.5, l.startheading = 270;
        freeobjrec* o = nullptr;
        badguyrec* g = nullptr;
        if (r.kind >= 0) {
            o = fixture::put_free(l, r.kind, 2.5, 1.2, 2.5);
            o->dm = r.dm;
            // A dematterized charge is listed in dmfree as dematterize would list it; it is still
            // taken.
            if (r.dm > 0) l.dmfree.push_back(o);
        } else {
            g = fixture::put_guard(l, 2.5, 1.5, 2.6, 0);
        }
        veskrec v = player_at(2.5, 2.5);
        v.charges = r.charges;
        v.chances = r.chances;
        // A nonzero velocity, so the test can see being caught zero it.
        v.vx = 0.3;
        EXPECT_EQ(Level::movevesk(l, v, 0.01), r.expect) << r.what;
        EXPECT_EQ(v.charges, r.charges_after) << r.what;
        EXPECT_EQ(v.chances, r.chances_after) << r.what;
        if (o) {
            EXPECT_EQ(listed(l.freeobjs, o), !r.removed) << r.what;
            EXPECT_EQ(listed(cell(l, 2, 1, 2)->freeobjs, o), !r.removed) << r.what;
        }
        // Only being caught moves the player back to the start. Losing the last chance leaves the
        // player where they are with chances at 0.
        const bool backtostart = r.expect == outcome::caught;
        EXPECT_EQ(v.box.x == 1.5 && v.box.z == 4.5 && v.heading == 270, backtostart) << r.what;
        if (backtostart) {
            EXPECT_EQ(v.vx, 0.0);
            EXPECT_EQ(g->box.z, 2.6) << "the guard carries on";
        }
        expect_flags_fresh(l);
    }
}

TEST(Levelupdate, AgingComesBeforeFalling)
{
    // A charge whose dm runs out this frame falls in this same frame.
    levelrec l = fixture::room(5, 5, 5);
    freeobjrec* c = fixture::put_free(l, charge_kind, 2.5, 2.5, 2.5);
    c->dm = 0.01;
    c->vy = -1.0;
    l.dmfree.push_back(c);
    veskrec v = player_at(1.5, 3.5);
    // Dematterized free objects hang, so the drop in y shows that update ages dm before it moves
    // free objects within the same frame.
    Level::update(l, v, 0.1);
    EXPECT_EQ(c->dm, 0.0);
    EXPECT_LT(c->box.y, 2.5);
}

}  // namespace

namespace {

// Values a level may hold that the update must live with: each level is
// written, read back as the game reads it, and played through the game's own
// frame with frame times from 1e-6 s to 2 s, walking, jumping, turning and
// shooting, every frame checked as in the soak.
TEST(Levelupdate, ExtremesALevelMayHoldArePlayedSafely)
{
    struct extreme {
        const char* what;
        std::function<void(levelrec&)> make;
    } cases[] = {
        {"a charge thrown up under a high ceiling",
         [](levelrec& l) { fixture::put_free(l, charge_kind, 2.5, 1.5, 2.5)->vy = 1e6; }},
        {"a teleporter thrown up at 1e300 under the ceiling",
         [](levelrec& l) { fixture::put_free(l, teleporter_kind, 3.5, 8.5, 3.5)->vy = 1e300; }},
        {"a bribe thrown down at 1e300",
         [](levelrec& l) { fixture::put_free(l, bribe_kind, 1.5, 5.5, 2.5)->vy = -1e300; }},
        {"guards at full tilt on every axis",
         [](levelrec& l) {
             badguyrec* g = fixture::put_guard(l, 2.5, 1.499, 3.5, 0.0);
             g->vx = 1e300, g->vy = 1e300, g->vz = -1e300, g->heading = -1e6, g->phase = 1e9;
             g->homeheading = 1e6;
             fixture::put_guard(l, 3.5, 8.5, 3.5, 90.0)->vy = 1e300;
         }},
        {"scent at its bounds and the clock at 1e9 beside a guard",
         [](levelrec& l) {
             l.clock = 1e9;
             for (int x = 1; x < 4; ++x) Level::getcube(l, x, 1, 3).scent = x == 2 ? 1e30 : -1e30;
             fixture::put_guard(l, 2.5, 1.499, 3.5, 0.0);
         }},
        {"a guard in a wall goes home to the far corner",
         [](levelrec& l) {
             badguyrec* g = fixture::put_guard(l, 1.3, 1.499, 1.3, 0.0);
             g->homex = 3.999, g->homey = 8.999, g->homez = 3.999;
         }},
        {"movers of half extent 1 and 0.01 at the edges of the inner space",
         [](levelrec& l) {
             badguyrec* g = fixture::put_guard(l, 1.0, 8.99, 3.99, 0.0);
             g->box.hx = g->box.hy = g->box.hz = 1.0;
             freeobjrec* o = fixture::put_free(l, charge_kind, 3.99, 8.999, 1.0);
             o->box.hx = o->box.hy = o->box.hz = 0.01;
             o->vy = 1e300;
         }},
        {"a fixed object of 1e300 across the room, a step from the start",
         [](levelrec& l) { fixture::put_fixed(l, barsxy, 2.5, 1.5, 1.7)->box.hx = 1e300; }},
        {"the start heading at -1e6", [](levelrec& l) { l.startheading = -1e6; }},
        {"forty guards and forty charges packed into one cell, homes all about",
         [](levelrec& l) {
             for (int i = 0; i < 40; ++i) {
                 badguyrec* g = fixture::put_guard(l, 2.1 + 0.02 * i, 1.499, 2.9 - 0.015 * i, 9.0 * i);
                 g->homex = 1.5 + (i % 3), g->homez = 1.5 + (i % 2);
                 fixture::put_free(l, i % 2 ? charge_kind : bribe_kind, 2.05 + 0.022 * i, 1.2 + 0.17 * (i % 5), 2.5);
             }
         }},
    };
    // Walk forward, turn, jump, shoot at frame times from 1e-6 s to 2 s.
    const std::vector<std::uint8_t> script = {0x04, 0x00, 0x03, 0x02, 0x40, 0xF0, 0x20, 0x0C, 0x03, 0x3C,
                                              0x03, 0x21, 0x14, 0x02, 0x10, 0x10, 0x03, 0x1C, 0x08, 0x34};
    // SCOPED_TRACE attaches the case name to any failure inside the loop.
    for (const extreme& c : cases) {
        SCOPED_TRACE(c.what);
        // A room 10 high gives inner layers 1..8, so y 9.0 is the start of the ceiling layer.
        levelrec l = fixture::room(5, 10, 5);
        l.startx = 1.5, l.starty = 1.306, l.startz = 1.5;
        c.make(l);
        // Recomputes flags for objects and fields set by hand before the level is written.
        Level::touchall(l);
        // The round trip through encode_level and decode_level plays the level exactly as the game
        // would read it from a file.
        const std::vector<unsigned char> file = Levelwriter::encode_level(l);
        gamerec end;
        const std::string fault = Playscript::play(Level::decode_level(file.data(), file.size()), file.data(),
                                                   file.size(), script.data(), script.size(), &end);
        // Playscript::play reports a fault as text; the test requires none for every case.
        EXPECT_EQ(fault, "");
        if (fault.empty()) {
            // No free object, however fast it was thrown, may end inside or beyond the ceiling
            // layer.
            for (const freeobjrec* o : end.levels.at(0).freeobjs) EXPECT_LT(o->box.y, 9.0);
        }
    }
}

}  // namespace
