// captions.h -- what is heard, written: a short line per sound the game plays, with where
// it comes from, for a player who cannot hear it (plain: no sound library, no drawing here)
//
// Captions come from the hearing model (hearing.h), not from the sound device: they are the
// same with the sound off, with no device and at any volume.
#pragma once

#include <string>
#include <vector>

#include "main/game.h"
#include "player/vesk.h"
#include "sound/hearing.h"

namespace Captions {

constexpr int mostlines = 4;
constexpr double lasting = 3.0;   // seconds of play a caption of one sound stays
constexpr double fading = 1.0;    // the last of them, fading out
constexpr double nearby = 3.0;    // closer than this a placed sound is "near"
constexpr double overhead = 0.5;  // closer than this across the floor: no side to name

struct itemrec {
    std::string text;
    double since = 0.0;                // when it first showed, for the order of the lines
    double heard = 0.0;                // when its sound was last heard: a caption of one sound lasts from it
    const badguyrec* guard = nullptr;  // a guard's caption, compared and never followed
};

struct captionsrec {
    std::vector<itemrec> items;
    double clock = 0.0;  // seconds of play captioned so far
    Sound::earrec ear;   // the footsteps' rhythm, kept apart from the sound device's
};

struct linerec {
    std::string text;
    double alpha = 1.0;  // 1 while it stands, down to 0 as it fades
};

// The words for where a sound is from the eye: ", left" (ahead, left, right or behind by
// the heading), ", near" when close, ", through a wall" (or walls) when walls stand between.
std::string where(const Vesk::eyerec& eye, const placerec& at, int walls);
// The caption of a sound; placed sounds take `place` after their name.
std::string caption(Sound::soundname s, const std::string& place = "");

// A tick of play: the report's sounds and the guards heard from the eye.
void hear(captionsrec& c, const reportrec& r, const levelrec& level, const Vesk::eyerec& eye);
// The same for the running game, from the eye as drawn.
void hear(captionsrec& c, const reportrec& r, const gamerec& g);
// The sounds of a result that ended play.
void outcome(captionsrec& c, gameresult r);
// Pause: every caption goes; the guards' come back with the next hear.
void pause(captionsrec& c);
// What to show, oldest first, at most mostlines; guards with the same words share a line.
std::vector<linerec> lines(const captionsrec& c);

}  // namespace Captions
