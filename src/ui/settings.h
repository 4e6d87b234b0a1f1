// settings.h -- the player's options kept between games in a small text file
//
// The file holds "name value" lines; lines that are empty or start with '#'
// are skipped. A missing file means the defaults. Whatever cannot be used
// (unknown names, values out of range, junk, a directory or a device in the
// file's place, no permission) keeps its default and is reported as one
// warning; nothing here throws or stops the game.
#pragma once

#include <string>

#include "ui/bindings.h"

// The window out of full screen: its drawing area, and where its frame's corner stands on
// the screen, as Tk's `wm geometry` says both (WxH+X+Y).
struct windowplacerec {
    int width = 0, height = 0;  // 0: none kept
    int x = 0, y = 0;
    bool operator==(const windowplacerec&) const = default;
};

struct settingsrec {
    bool lighting = true;
    bool textures = true;
    bool stereo = false;
    bool invertmouse = false;  // pointer down looks down
    int mousespeed = 2;        // index into Vesk::speeds
    bool invertpad = false;    // a pad's right stick down looks up
    int padspeed = 2;          // index into Vesk::speeds: the pad's look on top of the mouse speed
    int brightness = 0;        // 0 "Normal", 1 and 2 brighter
    bool fullscreen = false;
    bool steadypace = true;    // the world in fixed steps (Game::advance); off: one update per tick
    bool sound = true;
    int volume = 100;          // 0..100
    bool captions = false;     // every sound heard written over the view (sound/captions.h)
    bool timer = false;        // the level's running time in a corner of the view
    // As last left; none kept: the window starts as it always did.
    windowplacerec window;
    Bindings::table binds = Bindings::defaults();  // "bind" lines, only those changed
};

namespace Settings {

constexpr int brightnesses = 3;

// $XDG_CONFIG_HOME/vesk/settings, or $HOME/.config/vesk/settings when the
// former is unset, empty or relative; empty when neither can be used.
std::string path(const char* xdgconfighome, const char* home);

struct readresult {
    settingsrec settings;
    std::string warning;  // one line naming the file, or empty when all was used
};

// The settings of the text of a file; problems name path in the warning.
readresult parse(const std::string& text, const std::string& path);
// Reads the file at path; a missing file gives the defaults and no warning.
readresult read(const std::string& path);
// The file's text for s, every setting on its own line.
std::string format(const settingsrec& s);
// "WxH+X+Y" (X and Y may be negative, "+-5"): false for anything else, or a size
// outside 100..16384 or a place beyond 16384 either way.
bool geometry(const std::string& text, windowplacerec& out);
std::string geometry(const windowplacerec& w);
// Writes s as the whole file at path through the game's one store
// (Store::write: a new file beside it, synced, renamed over it, the folder
// synced), making the folder when needed. Returns a warning line naming the
// file, or empty.
std::string write(const std::string& path, const settingsrec& s);

}  // namespace Settings
