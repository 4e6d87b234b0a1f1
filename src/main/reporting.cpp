// reporting.cpp -- the report of a step or a shot, made by comparing the records before and after
#include "main/reporting.h"

#include <algorithm>  // max
#include <cmath>      // hypot

namespace Report {

namespace {

constexpr double jumprise = 1.0;  // units/s upward, and gained in one step: only a jump does that
constexpr double hardfall = 1.0;  // units/s downward: slower landings are not heard

placerec cellplace(const levelrec& level, const cuberec* c)
{
    const int i = Level::indexof(level, c);
    const int x = i % level.xsize, y = (i / level.xsize) % level.ysize, z = i / (level.xsize * level.ysize);
    return {x + 0.5, y + 0.5, z + 0.5};
}

const levelrec* currentlevel(const gamerec& g)
{
    if (g.current < 0 || g.current >= static_cast<int>(g.levels.size())) return nullptr;
    return &g.levels[g.current];
}

}  // namespace

std::vector<outrec> matterout(const gamerec& g)
{
    std::vector<outrec> out;
    const levelrec* l = currentlevel(g);
    if (!l) return out;
    // An open cell is listed too when a shot hits it, but nothing of it is seen or heard.
    for (const cuberec* c : l->dmcubes)
        if (c->walls) out.push_back({c, c->dm, cellplace(*l, c)});
    for (const fixedobjrec* f : l->dmfixed) out.push_back({f, f->dm, {f->box.x, f->box.y, f->box.z}});
    for (const freeobjrec* o : l->dmfree) out.push_back({o, o->dm, {o->box.x, o->box.y, o->box.z}});
    return out;
}

glancerec glance(const gamerec& g)
{
    glancerec b;
    b.current = g.current;
    b.x = g.vesk.box.x;
    b.y = g.vesk.box.y;
    b.z = g.vesk.box.z;
    b.vy = g.vesk.vy;
    b.charges = g.vesk.charges;
    b.chances = g.vesk.chances;
    // Only matter that is out can come back; most steps have none.
    const levelrec* l = currentlevel(g);
    if (l && (!l->dmcubes.empty() || !l->dmfixed.empty() || !l->dmfree.empty())) b.out = matterout(g);
    return b;
}

void afterstep(const glancerec& before, gamerec& g, gameresult r, double dt, reportrec& seen)
{
    seen.played += dt;
    if (r != gameresult::playing && seen.result == gameresult::playing) seen.result = r;
    if ((r != gameresult::playing && r != gameresult::caught) || g.current != before.current) {
        g.pace.fall = 0.0;
        return;
    }

    // Matter back: what was out before and is solid again.
    const std::vector<outrec> now = before.out.empty() ? std::vector<outrec>{} : matterout(g);
    for (const outrec& o : before.out) {
        bool still = false;
        for (const outrec& n : now) still = still || n.thing == o.thing;
        if (!still) {
            ++seen.matterback;
            seen.backplace = o.place;
        }
    }
    if (r == gameresult::caught) {  // the player was put back at the start: no walk, no fall
        g.pace.fall = 0.0;
        return;
    }

    const veskrec& v = g.vesk;
    if (v.charges > before.charges) {
        seen.charges += v.charges - before.charges;
        if (before.charges < 9 && v.charges >= 9) seen.ninth = true;
    }
    if (v.chances > before.chances) seen.bribes += v.chances - before.chances;
    // Only a jump makes vy rise to a fast climb; a landing raises it to 0 at most.
    if (v.vy > jumprise && v.vy - before.vy > jumprise) ++seen.jumps;
    // A fast fall that is over. The ground is met over a few steps (each
    // moves most of the gap left), so the fall's speed is the fastest seen.
    g.pace.fall = std::max({g.pace.fall, -before.vy, -v.vy});
    if (before.vy < -hardfall && v.vy >= -hardfall) {
        ++seen.landings;
        seen.landspeed = std::max(seen.landspeed, g.pace.fall);
    }
    if (v.vy >= -hardfall) g.pace.fall = 0.0;
    if (v.vy == 0.0) seen.walked += std::hypot(v.box.x - before.x, v.box.z - before.z);
}

void aftershot(const std::vector<outrec>& before, const gamerec& g, const placerec& place, reportrec& seen)
{
    seen.shotplace = place;
    for (const outrec& n : matterout(g)) {
        if (n.dm < 1.0) continue;  // out since an earlier shot, not this one
        bool fresh = true;
        for (const outrec& b : before)
            if (b.thing == n.thing) fresh = b.dm < 1.0;
        if (fresh) {
            ++seen.shots;
            return;
        }
    }
    ++seen.wasted;
}

}  // namespace Report
