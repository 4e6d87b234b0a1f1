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

struct settingsrec {
    bool lighting = true;
    bool textures = true;
    bool stereo = false;
    bool invertmouse = false;  // pointer down looks down
    int mousespeed = 2;        // index into Vesk::speeds
    int brightness = 0;        // 0 "Normal", 1 and 2 brighter
    bool fullscreen = false;
    bool steadypace = true;    // the world in fixed steps (Game::advance); off: one update per tick
    bool sound = true;
    int volume = 100;          // 0..100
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
// Writes s to a new file beside path and renames it over path, making the
// folder when needed. Returns a warning line naming the file, or empty.
std::string write(const std::string& path, const settingsrec& s);

}  // namespace Settings
