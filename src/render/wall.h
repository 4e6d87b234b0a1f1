// wall.h -- the four wall kinds: their textures, materials and the unit face
#pragma once

namespace Wall {
// Loads the four normal then the four grey wall images; a missing one prints
// "Problem loading wall image <path>" and exits with status 0.
void init();
// Draws the unit face (plane x = 0, front towards -x) of a wall kind.
void render(int kind, bool textured, bool grey, double alpha);

// A run of faces drawn one after another: each sets its colour, materials and
// texture only when they differ from the face before it, since on the software
// renderer setting them costs more than drawing the face. Nothing else may
// draw between render(run&, ...) and endrun, which turns texturing off again.
struct run {
    bool started = false;
    int kind = 0;
    bool textured = false, grey = false;
    double alpha = 1.0;
};
void render(run& r, int kind, bool textured, bool grey, double alpha);
void endrun(run& r);

// Sets the normal and texture coordinates a face leaves behind (its last
// corner's), for the drawing that follows skipped faces.
void leaveasdrawn(bool textured);
void drawwall(bool textured, unsigned long handle);
}  // namespace Wall
