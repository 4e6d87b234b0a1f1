// hearing.cpp -- the sounds a report asks for, the walls between two places, the guards' voices
#include "sound/hearing.h"

#include <algorithm>  // sort, min
#include <cmath>      // floor, fabs, fmod, sqrt
#include <cstdlib>    // abs

#include "main/game.h"  // gameresult

namespace Sound {

namespace {

// The gains of the sounds, the sound files being at their full level.
constexpr double shotgain = 0.5, wastedgain = 0.45, backgain = 0.55;
constexpr double chargegain = 0.4, ninthgain = 0.45, bribegain = 0.4;
constexpr double footgain = 0.14, jumpgain = 0.2;
constexpr double outcomegain = 0.5;
constexpr double guardgain = 0.3;

// A guard behind walls: less of it, and far less of its highs.
struct muffle {
    double gain, gainhf;
};
constexpr muffle muffled[] = {{1.0, 1.0}, {0.55, 0.12}, {0.35, 0.05}, {0.2, 0.03}};

// A little life in the footsteps: one pitch after another, never random.
constexpr double footpitches[] = {1.0, 0.93, 1.04, 0.97};

double dist(const placerec& a, const placerec& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

cuerec near(soundname s, double gain, double pitch = 1.0, placerec offset = {})
{
    return {s, true, offset, gain, pitch};
}

cuerec at(soundname s, const placerec& p, double gain) { return {s, false, p, gain, 1.0}; }

}  // namespace

std::vector<cuerec> cues(const reportrec& r, earrec& ear)
{
    std::vector<cuerec> out;
    if (r.shots > 0) out.push_back(at(shot, r.shotplace, shotgain));
    if (r.wasted > 0) out.push_back(at(wasted, r.shotplace, wastedgain));
    if (r.matterback > 0) out.push_back(at(matterback, r.backplace, backgain));
    if (r.ninth)
        out.push_back(near(ninth, ninthgain));
    else if (r.charges > 0)
        out.push_back(near(charge, chargegain));
    if (r.bribes > 0) out.push_back(near(bribe, bribegain));
    if (r.jumps > 0) out.push_back(near(jump, jumpgain));
    if (r.landings > 0) out.push_back(near(land, std::min(0.45, 0.15 + 0.06 * r.landspeed), 1.0, {0.0, -0.4, 0.0}));
    // Footsteps keep their rhythm across reports (many ticks play no step at
    // all); standing or flying lets it start afresh.
    if (r.walked > 0.0) {
        ear.stride += r.walked;
        if (ear.stride >= stridelength) {
            ear.stride = std::fmod(ear.stride, stridelength);
            const double pitch = footpitches[ear.footsteps++ % 4];
            out.push_back(near(footstep, footgain, pitch, {0.0, -0.4, 0.0}));
        }
    } else if (r.played > 0.0) {
        ear.stride = earrec{}.stride;
    }
    return out;
}

std::vector<cuerec> outcomecues(gameresult r)
{
    switch (r) {
    case gameresult::nextlevel: return {near(teleport, outcomegain), near(levelwon, outcomegain)};
    case gameresult::won: return {near(teleport, outcomegain), near(gamewon, outcomegain)};
    case gameresult::caught: return {near(caught, outcomegain)};
    case gameresult::lost: return {near(gamelost, outcomegain)};
    default: return {};
    }
}

int walls(const levelrec& level, const placerec& a, const placerec& b, int most)
{
    // A walk along the grid (Amanatides and Woo): from cell to cell across
    // whichever cell face the line meets first.
    int cell[3] = {static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)),
                   static_cast<int>(std::floor(a.z))};
    const int end[3] = {static_cast<int>(std::floor(b.x)), static_cast<int>(std::floor(b.y)),
                        static_cast<int>(std::floor(b.z))};
    const double from[3] = {a.x, a.y, a.z}, d[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    const int size[3] = {level.xsize, level.ysize, level.zsize};
    int stepdir[3];
    double next[3], delta[3];  // the line's parameter at the next face, and from face to face
    for (int i = 0; i < 3; ++i) {
        stepdir[i] = d[i] > 0.0 ? 1 : d[i] < 0.0 ? -1 : 0;
        if (stepdir[i] == 0) {
            next[i] = delta[i] = HUGE_VAL;
        } else {
            delta[i] = 1.0 / std::fabs(d[i]);
            const double face = stepdir[i] > 0 ? cell[i] + 1.0 : cell[i];
            next[i] = (face - from[i]) / d[i];
        }
    }
    int count = 0;
    const int cells = std::abs(end[0] - cell[0]) + std::abs(end[1] - cell[1]) + std::abs(end[2] - cell[2]);
    for (int n = 0; n < cells && count < most; ++n) {
        const int i = next[0] <= next[1] && next[0] <= next[2] ? 0 : next[1] <= next[2] ? 1 : 2;
        if (next[i] > 1.0) break;
        cell[i] += stepdir[i];
        next[i] += delta[i];
        if (cell[0] == end[0] && cell[1] == end[1] && cell[2] == end[2]) break;
        if (cell[0] < 0 || cell[1] < 0 || cell[2] < 0 || cell[0] >= size[0] || cell[1] >= size[1] ||
            cell[2] >= size[2])
            break;
        if (!Level::permeable(level, cell[0], cell[1], cell[2])) ++count;
    }
    return count;
}

double attenuation(double distance)
{
    const double d = std::max(distance, refdistance);
    return refdistance / (refdistance + rolloff * (d - refdistance));
}

std::vector<voicerec> voices(const levelrec& level, const placerec& eye)
{
    struct heard {
        const badguyrec* guard;
        double distance;
    };
    std::vector<heard> inrange;
    for (const badguyrec* g : level.badguys) {
        const double d = dist(eye, {g->box.x, g->box.y, g->box.z});
        if (d < hearingrange) inrange.push_back({g, d});
    }
    std::sort(inrange.begin(), inrange.end(), [](const heard& a, const heard& b) { return a.distance < b.distance; });
    if (inrange.size() > static_cast<std::size_t>(mostguards)) inrange.resize(mostguards);

    std::vector<voicerec> out;
    double total = 0.0;
    for (const heard& h : inrange) {
        voicerec v;
        v.guard = h.guard;
        v.walls = walls(level, eye, {h.guard->box.x, h.guard->box.y, h.guard->box.z});
        const muffle m = muffled[std::min(v.walls, 3)];
        v.gain = guardgain * m.gain;
        v.gainhf = m.gainhf;
        total += v.gain * attenuation(h.distance);
        out.push_back(v);
    }
    if (total > guardsbudget)
        for (voicerec& v : out) v.gain *= guardsbudget / total;
    return out;
}

}  // namespace Sound
