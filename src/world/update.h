// update.h -- the Dematterizer and the per-frame update of everything on a level
#pragma once

#include <vector>

#include "player/vesk.h"
#include "world/level.h"

namespace Level {

// The cells gathered round a box: per axis from trunc(c - h - 0.5) to
// trunc(c + h + 0.5), cut to the grid.
struct cellrange {
    int x0, x1, y0, y1, z0, z1;
    // Whether the cell holding the point is one of them.
    bool holds(double x, double y, double z) const
    {
        const int cx = static_cast<int>(x), cy = static_cast<int>(y), cz = static_cast<int>(z);
        return cx >= x0 && cx <= x1 && cy >= y0 && cy <= y1 && cz >= z0 && cz <= z1;
    }
};
cellrange rangeround(const levelrec& level, const box& b);

// The cells around a box (decreasing x, then y, then z) and the boxes that
// block there (fixed objects' boxes first, then new unit boxes of impermeable
// cells). The unit boxes are owned by the result; fixed objects' boxes are the
// objects' own.
struct cubelistrec {
    cubelistrec() = default;
    cubelistrec(cubelistrec&&) = default;  // moving keeps the unit boxes where they are
    cubelistrec& operator=(cubelistrec&&) = default;
    cubelistrec(const cubelistrec&) = delete;  // a copy's obstacles would point into the original
    cubelistrec& operator=(const cubelistrec&) = delete;

    cellrange range;
    std::vector<cuberec*> cells;
    std::vector<const box*> obstacles;
    std::vector<box> cellboxes;  // storage for the unit boxes
};
cubelistrec cubelist(levelrec& level, const box& b);

// For the tests only: every guard and free object is handed the whole list of
// boxes round it, as gathered cell by cell, instead of the part that can act on
// it (world/nearby.h); the results must be the same.
extern bool literalgathering;

void updatedm(levelrec& level, veskrec& player, double dt);
void movefreeobj(levelrec& level, double dt);
void movebadguys(levelrec& level, veskrec& player, double dt);
outcome movevesk(levelrec& level, veskrec& player, double dt);
// Puts the player at the level's start: position, heading, zero velocity.
void init_vesk(const levelrec& level, veskrec& player);
outcome update(levelrec& level, veskrec& player, double dt);
void dematterize(levelrec& level, const box& shot);

}  // namespace Level
