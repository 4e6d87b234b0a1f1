// gameupdate.cpp -- one frame of play, level progression, the fire button, resume and restart
#include "main/game.h"

#include <algorithm>  // min, clamp

#include "main/reporting.h"
#include "world/update.h"

namespace Game {

namespace {

constexpr double shortestframe = 0.01;

// A new game in place: a fresh player at level 0 of the given levels; time stays.
void newgame_from(gamerec& g, std::vector<levelrec> levels)
{
    g.vesk = freshplayer(levels.at(0));
    g.current = 0;
    g.levels = std::move(levels);
    newcount(g.times, 0);
}

// The level just won: its count kept for the box, added to the game's.
void levelwon(gamerec& g, bool lastlevel)
{
    timesrec& t = g.times;
    t.wonlevel = g.current;
    t.won = t.level;
    t.game += t.level.steps;
    if (t.level.untimed) t.wholegame = false;
    t.wongame = lastlevel && t.wholegame ? t.game : -1;
    t.level = {};
}

template <class Newgame>
gameresult play(gamerec& g, double dt, Newgame newgame)
{
    if (!(dt > 0.0)) return gameresult::playing;  // every rate divides by dt
    const outcome r = Level::update(g.levels.at(g.current), g.vesk, dt);
    switch (r) {
    case outcome::teleport:
        if (g.current == static_cast<int>(g.levels.size()) - 1) {
            levelwon(g, true);
            newgame();
            return gameresult::won;
        }
        levelwon(g, false);
        g.current = g.current + 1;
        Level::init_vesk(g.levels.at(g.current), g.vesk);
        return gameresult::nextlevel;
    case outcome::caught: ++g.times.level.caught; return gameresult::caught;  // already back at the level's start
    case outcome::lost: newgame(); return gameresult::lost;
    default: return gameresult::playing;  // charges and bribes were taken by the world update
    }
}

}  // namespace

gameresult step(gamerec& g, double dt)
{
    return play(g, dt, [&g] { newgame_in_place(g); });
}

gameresult step(gamerec& g, double dt, const std::function<std::vector<levelrec>()>& newlevels)
{
    return play(g, dt, [&g, &newlevels] { newgame_from(g, newlevels()); });
}

gameresult update(gamerec& g)
{
    reportrec unheard;
    return update(g, unheard);
}

gameresult update(gamerec& g, reportrec& seen) { return advance(g, measure(g), seen); }

double measure(gamerec& g) { return measure(g, now()); }

double measure(gamerec& g, double t)
{
    const double dt = t - g.time;
    // Ground friction is 0.01/dt for the player and 0.008/dt for a guard: a
    // shorter frame, as the first tick after Start or Resume can be, would
    // multiply their speed instead of damping it. Such a frame is not played
    // and its time counts in the next one. Steady steps are never that short.
    if (!g.pace.steady && dt >= 0.0 && dt < shortestframe) return 0.0;
    g.time = t;
    return dt > 0.0 ? dt : 0.0;  // advance plays nothing of either
}

gameresult advance(gamerec& g, double elapsed)
{
    reportrec unheard;
    return advance(g, elapsed, unheard);
}

gameresult advance(gamerec& g, double elapsed, reportrec& seen)
{
    pacerec& p = g.pace;
    p.played = 0.0;
    if (!p.steady) {
        settle(g);
        if (!(elapsed > 0.0)) return gameresult::playing;
        p.played = elapsed;
        g.times.level.untimed = true;  // a time of this machine's frames is no time to compare
        const Report::glancerec before = Report::glance(g);
        const gameresult r = step(g, elapsed);
        Report::afterstep(before, g, r, elapsed, seen);
        return r;
    }
    if (!(elapsed > 0.0)) return gameresult::playing;  // the clock was set back
    p.leftover = std::min(p.leftover + elapsed, maxcatchup);
    while (p.leftover >= steptime) {
        p.leftover = p.leftover - steptime;
        p.lastx = g.vesk.box.x;
        p.lasty = g.vesk.box.y;
        p.lastz = g.vesk.box.z;
        const Report::glancerec before = Report::glance(g);
        const int charges = seen.charges, bribes = seen.bribes;
        ++g.times.level.steps;
        const gameresult r = step(g, steptime);
        Report::afterstep(before, g, r, steptime, seen);
        g.times.level.charges += seen.charges - charges;
        g.times.level.bribes += seen.bribes - bribes;
        p.played = p.played + steptime;
        if (r != gameresult::playing) {
            // Play stops here: the rest of the tick is not played after the box.
            p.leftover = 0.0;
            settle(g);
            return r;
        }
    }
    return gameresult::playing;
}

veskrec drawnplayer(const gamerec& g)
{
    veskrec v = g.vesk;
    const pacerec& p = g.pace;
    if (!p.steady) return v;
    const double share = std::clamp(p.leftover / steptime, 0.0, 1.0);
    v.box.x = p.lastx + (v.box.x - p.lastx) * share;
    v.box.y = p.lasty + (v.box.y - p.lasty) * share;
    v.box.z = p.lastz + (v.box.z - p.lastz) * share;
    return v;
}

void settle(gamerec& g)
{
    g.pace.lastx = g.vesk.box.x;
    g.pace.lasty = g.vesk.box.y;
    g.pace.lastz = g.vesk.box.z;
}

void pressbutton(gamerec& g, int)
{
    reportrec unheard;
    pressbutton(g, unheard);
}

void pressbutton(gamerec& g, reportrec& seen)
{
    if (!Vesk::fire(g.vesk)) return;
    const box shot = Vesk::dematterhull(g.vesk);
    const std::vector<Report::outrec> before = Report::matterout(g);
    Level::dematterize(g.levels.at(g.current), shot);
    const int swung = seen.shots;
    Report::aftershot(before, g, {shot.x, shot.y, shot.z}, seen);
    ++g.times.level.fired;
    g.times.level.swung += seen.shots - swung;
}

void resumeplaying(gamerec& g) { g.time = now(); }

void restart(gamerec& g) { newgame_in_place(g); }

void setpace(gamerec& g, bool steady)
{
    g.pace.steady = steady;
    g.pace.leftover = 0.0;
    settle(g);
}

}  // namespace Game
