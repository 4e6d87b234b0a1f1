// report.h -- what the frame driver and the fire button saw happen, for whoever listens
//
// Game::update, Game::advance and Game::pressbutton add to a report what
// they saw by comparing the records before and after each step and from the
// shot itself. Nothing in the world update knows of it. The sound module
// turns it into sounds; a report is plain numbers, so it can be kept, summed
// and compared.
#pragma once

enum class gameresult : int;  // game.h

struct placerec {
    double x = 0.0, y = 0.0, z = 0.0;
};

struct reportrec {
    double played = 0.0;    // seconds of world time played
    int shots = 0;          // shots that swung matter or an object out of reality
    int wasted = 0;         // shots that swung nothing out: open air, the outer wall
    placerec shotplace;     // centre of the last shot's box
    int charges = 0;        // teleporter charges picked up
    bool ninth = false;     // a pick-up brought the charges to nine: the teleporter is open
    int bribes = 0;
    int jumps = 0;
    int landings = 0;
    double landspeed = 0.0; // the hardest landing's downward speed, units per second
    double walked = 0.0;    // distance walked on the ground, units
    int matterback = 0;     // solid cells and objects that came back into reality
    placerec backplace;     // where the last of them came back
    gameresult result{};    // the first result that was not `playing`, else `playing`
};
