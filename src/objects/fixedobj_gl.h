// fixedobj_gl.h -- bars and steps: textures, display lists and drawing
#pragma once

#include "world/level.h"

namespace Fixedobj {
void init();
void render(const fixedobjrec& o, bool textured, bool grey);
// No point of a kind's model is farther than this from its box centre, however
// it is turned: what the level renderer culls a fixed object by.
double modelreach(int kind);
// Sets the texture coordinate that drawing the kind leaves behind, when textured,
// for an object the renderer skips (see Badguy::leaveasdrawn).
void leaveasdrawn(int kind, bool textured);
void drawbarsxy(double alpha, bool textured, bool grey, unsigned long handle);
void drawstep(double alpha, bool textured, bool grey, unsigned long handle);
void drawybar(double x, double r, int n);
void drawybartex(double x, double r, int n);
void drawxbar(double y, double r, int n);
void drawxbartex(double y, double r, int n);
}  // namespace Fixedobj
