// benchlevels.h -- levels made in memory for the benchmarks: caves of any size with things in them
#pragma once

#include <array>
#include <cstdint>
#include <random>

#include "fixture.h"
#include "world/level.h"

namespace benchlevels {

inline void putsolid(levelrec& l, int x, int y, int z, std::uint8_t kind)
{
    Level::getcube(l, x, y, z).walls = std::array<std::uint8_t, 6>{kind, kind, kind, kind, kind, kind};
}

inline bool shell(const levelrec& l, int x, int y, int z)
{
    return x == 0 || y == 0 || z == 0 || x == l.xsize - 1 || y == l.ysize - 1 || z == l.zsize - 1;
}

// A cave the size of a big level: a solid shell, one inner cell in four
// solid (mixed wall kinds, one solid cell in 500 dematterized), a charge in
// every 60th open cell, a step every 200th and a guard every 900th. The start
// is the first open cell.
inline levelrec cave(int xs, int ys, int zs)
{
    levelrec l;
    l.xsize = xs;
    l.ysize = ys;
    l.zsize = zs;
    l.cubes.resize(static_cast<std::size_t>(xs) * ys * zs);
    std::mt19937 rng(11);
    int open = 0, solid = 0;
    bool started = false;
    for (int z = 0; z < zs; ++z)
        for (int y = 0; y < ys; ++y)
            for (int x = 0; x < xs; ++x) {
                if (shell(l, x, y, z) || rng() % 4 == 0) {
                    putsolid(l, x, y, z, static_cast<std::uint8_t>(rng() % 4));
                    if (!shell(l, x, y, z) && ++solid % 500 == 0) {
                        cuberec& c = Level::getcube(l, x, y, z);
                        c.dm = 0.5;
                        l.dmcubes.push_back(&c);
                    }
                    continue;
                }
                if (!started) {
                    l.startx = x + 0.5;
                    l.starty = y + 0.5;
                    l.startz = z + 0.5;
                    started = true;
                }
                if (open % 60 == 0) fixture::put_free(l, charge_kind, x + 0.5, y + 0.075, z + 0.5);
                if (open % 200 == 7) fixture::put_fixed(l, step, x + 0.5, y + 0.25, z + 0.5);
                if (open % 900 == 3) fixture::put_guard(l, x + 0.5, y + 0.5, z + 0.5, 0.0);
                ++open;
            }
    Level::touchall(l);
    return l;
}

// A flat hall: a solid floor and shell, three open layers above the floor,
// with movers guards and as many charges standing on the floor, spread over
// the first cells of the hall; the start is in the far corner.
inline levelrec hall(int xs, int zs, int movers)
{
    levelrec l = fixture::room(xs, 5, zs);
    int placed = 0;
    for (int z = 1; z < zs - 1 && placed < movers; z += 2)
        for (int x = 1; x < xs - 1 && placed < movers; x += 2) {
            fixture::put_guard(l, x + 0.5, 1.5, z + 0.5, 0.0);
            fixture::put_free(l, charge_kind, x + 1.5, 1.075, z + 0.5);
            ++placed;
        }
    l.startx = xs - 1.5;
    l.starty = 1.5;
    l.startz = zs - 1.5;
    return l;
}

// A long hall, 12 x 5 x 48, with n guards packed into cell (6, 1, 6): each at a
// place of its own in the cell, turned and posed its own way, at home there;
// every one overlaps others, so each goes home every frame and stays. The start
// is 4 cells from the crowd, facing it.
inline levelrec crowdhall(int n)
{
    levelrec l = fixture::room(12, 5, 48);
    std::mt19937 rng(27);
    auto at = [&rng](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    for (int i = 0; i < n; ++i)
        fixture::put_guard(l, at(6.02, 6.98), 1.499, at(6.02, 6.98), at(0.0, 360.0))->phase = at(0.0, 3.0);
    l.startx = 6.5;
    l.starty = 1.306;
    l.startz = 10.5;
    return l;
}

// An open hall with a pillar of stone from floor to ceiling in every fourth
// cell both ways, inside a solid shell; the start is near a corner, facing
// along the hall.
inline levelrec pillaredhall(int xs, int ys, int zs)
{
    levelrec l = fixture::room(xs, ys, zs);
    for (int z = 4; z < zs - 1; z += 4)
        for (int x = 4; x < xs - 1; x += 4)
            for (int y = 1; y < ys - 1; ++y) putsolid(l, x, y, z, static_cast<std::uint8_t>((x / 4 + z / 4) % 4));
    l.startx = 2.5;
    l.starty = 1.5;
    l.startz = 2.5;
    Level::touchall(l);
    return l;
}

}  // namespace benchlevels
