// nearby.h -- what can act on one mover: its obstacles cut to those in reach, and movers packed into a cell
//
// The world update hands each guard (free object) the boxes of every guard
// (free object) filed in the cells round it, then the matter there. Thousands
// packed into one cell made that a pass over thousands for each of them, every
// frame. What a mover's update makes of the list depends only on a few boxes:
// any one box that meets it decides alone (a guard goes home, a free object is
// held), and otherwise only boxes within reach can stop or hold it. So the
// update gets exactly those, in the list's own order, and the same answer.
#pragma once

#include <algorithm>  // clamp, min, equal_range, sort
#include <cmath>      // fabs, floor
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "world/update.h"

namespace Level {

// Within reach on every axis: no farther apart than touching plus 0.51. A box
// farther on some axis is `clear` there for any move an update makes (at most
// half a unit an axis: speeds are capped at 0.5/dt first), so the collision
// answer never looks at it, it meets nothing, and it is far outside the 0.01
// within which a box holds another up.
inline bool withinreach(const box& a, const box& b)
{
    constexpr double reach = 0.51;
    return std::fabs(a.x - b.x) <= a.hx + b.hx + reach && std::fabs(a.y - b.y) <= a.hy + b.hy + reach &&
           std::fabs(a.z - b.z) <= a.hz + b.hz + reach;
}

// A cell holding more movers of one kind than this is split finer when one
// of them is met in a frame.
constexpr std::size_t crowdsize = 16;

// The movers of one crowded cell, sorted by a finer cell whose side is the
// smallest extent among them, so that two in one finer cell meet. Made once a
// frame, when the first mover of that cell is moved; the movers move on after
// it, so whatever it offers is checked against where they are now.
template <class T> struct crowd {
    double step = 1.0;
    double ox = 0.0, oy = 0.0, oz = 0.0;  // the cell's lower corner
    std::vector<std::pair<std::uint32_t, T*>> byplace;

    std::uint32_t key(const box& b) const
    {
        auto part = [this](double v, double o) {
            return static_cast<std::uint32_t>(std::clamp(std::floor((v - o) / step), 0.0, 1023.0));
        };
        return part(b.x, ox) << 20 | part(b.y, oy) << 10 | part(b.z, oz);
    }
};

// One frame's crowds of one kind, by grid index.
template <class T> using crowds = std::unordered_map<int, crowd<T>>;

// A box of a mover of m's kind filed in the gathered cells that meets m as
// `acts` says, found through m's crowded cell; nothing when m's cell is not
// crowded or no other mover shares its finer cell there.
template <class T, class Acts>
const box* crowdwitness(const levelrec& level, crowds<T>& all, std::vector<T*> cuberec::*list, const T& m,
                        const cellrange& range, Acts acts)
{
    const int cx = static_cast<int>(m.box.x), cy = static_cast<int>(m.box.y), cz = static_cast<int>(m.box.z);
    const int index = cellindex(level, cx, cy, cz);
    const std::vector<T*>& here = level.cubes[static_cast<std::size_t>(index)].*list;
    if (here.size() <= crowdsize) return nullptr;
    auto [at, fresh] = all.try_emplace(index);
    crowd<T>& c = at->second;
    if (fresh) {
        c.ox = cx, c.oy = cy, c.oz = cz;
        for (const T* o : here) c.step = std::min({c.step, 2.0 * o->box.hx, 2.0 * o->box.hy, 2.0 * o->box.hz});
        c.step = std::max(c.step, 1.0 / 1024.0);
        c.byplace.reserve(here.size());
        for (T* o : here) c.byplace.emplace_back(c.key(o->box), o);
        std::sort(c.byplace.begin(), c.byplace.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    const std::uint32_t k = c.key(m.box);
    auto [lo, hi] = std::equal_range(c.byplace.begin(), c.byplace.end(), std::pair<std::uint32_t, T*>{k, nullptr},
                                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto p = lo; p != hi; ++p) {
        const box& o = p->second->box;
        // Still filed in a gathered cell: then it is in m's list.
        if (p->second != &m && range.holds(o.x, o.y, o.z) && acts(m.box, o)) return &o;
    }
    return nullptr;
}

// Of the list the world update gives mover m (the boxes of the movers of its
// kind filed in the gathered cells, cells from the front and each cell's in
// list order, then the matter there), the part that can act on it: the first
// box found that meets m as `acts` says, alone, since that one decides; else
// every box within reach, in the list's order. m's own box, which the update
// skips, is left out. With literalgathering, the whole list.
template <class T, class Acts>
void nearby(const levelrec& level, crowds<T>& all, std::vector<T*> cuberec::*list, const T& m,
            const cubelistrec& around, Acts acts, std::vector<const box*>& out)
{
    out.clear();
    if (literalgathering) {
        for (const cuberec* c : around.cells)
            for (const T* other : c->*list) out.push_back(&other->box);
        out.insert(out.end(), around.obstacles.begin(), around.obstacles.end());
        return;
    }
    const box& b = m.box;
    for (const box* o : around.obstacles)
        if (acts(b, *o)) {
            out.push_back(o);
            return;
        }
    if (const box* w = crowdwitness(level, all, list, m, around.range, acts)) {
        out.push_back(w);
        return;
    }
    for (const cuberec* c : around.cells)
        for (const T* other : c->*list) {
            const box& o = other->box;
            if (&o == &b || !withinreach(b, o)) continue;
            if (acts(b, o)) {
                out.assign(1, &o);
                return;
            }
            out.push_back(&o);
        }
    for (const box* o : around.obstacles)
        if (withinreach(b, *o)) out.push_back(o);
}

}  // namespace Level
