// freeobj_gl.h -- free objects' textures, display lists and drawing
#pragma once

#include "world/level.h"

namespace Freeobj {
void init();
void render(const freeobjrec& o, bool textured, bool grey);
// No point of a kind's model is farther than this from its box centre: what the
// level renderer culls a free object by.
double modelreach(int kind);
// Sets the texture coordinate that drawing the kind leaves behind, when textured,
// for an object the renderer skips (see Badguy::leaveasdrawn).
void leaveasdrawn(int kind, bool textured);
void drawcharge(double alpha, bool textured, bool grey, unsigned long handle);
void drawbribe(double alpha, bool textured, bool grey, unsigned long handle);
void drawteleporter(double alpha, bool textured, bool grey, unsigned long handle);
}  // namespace Freeobj
