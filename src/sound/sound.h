// sound.h -- the game's sound through OpenAL: the listener at Vesk's eye, a looping source per
// guard heard, the effects a report asks for
//
// Nothing here ever stops the game: no device means silence (and one line on
// stderr), a sound file that cannot be used leaves that sound silent (one line
// naming it), and no call waits for the sound device.
#pragma once

#include <string>
#include <vector>

#include "main/game.h"
#include "sound/sounds.h"

namespace Sound {

// Opens the default sound device and reads the sound files "Data/NAME.wav"
// (the dungeon is the working directory). Says whether a device is open.
bool open();
// Stops everything and closes the device; nothing is played until open.
void close();
bool isopen();

// 0 (silent) to 100 (full), in loudness: every 25 below full is 6 dB less
// (volumedb), so that the menu's steps sound even.
void setvolume(int volume);
// The level of a volume against full, in decibels: 0, -6, -12 and -18 for the
// menu's 100, 75, 50 and 25.
double volumedb(int volume);

// A tick of play: the listener moves to the drawn eye, each guard heard has
// its loop at its place (muffled behind walls), and what the report asks for
// starts. Returns the sounds started, for the trace.
std::vector<soundname> hear(const reportrec& seen, const gamerec& g);
// The sounds of a result that ended play, at the listener.
std::vector<soundname> outcome(gameresult r);
// Pause: every sound stops at once; the next hear brings the guards back.
void silence();

}  // namespace Sound
