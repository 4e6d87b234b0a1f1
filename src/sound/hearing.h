// hearing.h -- what Vesk hears: a report turned into sounds to play, and the guards' voices
// through whatever stands between them and his eye (plain: no sound library here)
#pragma once

#include <vector>

#include "main/report.h"
#include "sound/sounds.h"
#include "world/level.h"

namespace Sound {

// OpenAL's inverse distance model, clamped, with these for everything placed
// in the world (guards, shots, matter coming back).
constexpr double refdistance = 1.5;
constexpr double rolloff = 1.0;
constexpr double hearingrange = 24.0;  // guards farther away are not played
constexpr int mostguards = 8;          // the nearest guards played at once
// The guards together never go above this gain (after distance), so that
// seven of them and the effects stay under full scale.
constexpr double guardsbudget = 0.4;
// Ground walked between two footsteps.
constexpr double stridelength = 0.6;

// One sound to start: at a place in the world, or relative to the listener.
struct cuerec {
    soundname sound = soundcount;
    bool atlistener = false;
    placerec place;
    double gain = 1.0;
    double pitch = 1.0;
};

// What hearing keeps from one report to the next.
struct earrec {
    double stride = stridelength * 0.7;  // ground walked since the last footstep: the first comes soon
    int footsteps = 0;
};

// The sounds a report asks for. The results that end play are not among
// them: outcomecues gives those, played when the message box opens.
std::vector<cuerec> cues(const reportrec& r, earrec& ear);
std::vector<cuerec> outcomecues(gameresult r);

// The impermeable cells the straight line from a to b passes through, the
// cells of a and b not counted; counting stops at most.
int walls(const levelrec& level, const placerec& a, const placerec& b, int most = 3);

// The gain OpenAL's distance model gives at a distance.
double attenuation(double distance);

struct voicerec {
    const badguyrec* guard = nullptr;
    double gain = 1.0;    // the source's own gain; distance comes on top
    double gainhf = 1.0;  // the low-pass filter's gain at high frequencies: 1 in the open
    int walls = 0;
};
// The guards heard from the eye: within hearingrange, the nearest first, at
// most mostguards, muffled by walls, their sum within guardsbudget.
std::vector<voicerec> voices(const levelrec& level, const placerec& eye);

}  // namespace Sound
