// brightness_gl.cpp -- one blended quad over the 3D view: destination x (1 + k)
#include "main/brightness_gl.h"

#include <GL/gl.h>

namespace Brightness {

void apply(int step)
{
    if (step <= 0) return;
    const float k = 0.4f * static_cast<float>(step);
    // The level's drawing leaves these off; make sure, since they would spoil the quad.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_FOG);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // source x destination + destination: the colour on screen times 1 + k.
    glBlendFunc(GL_DST_COLOR, GL_ONE);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor3f(k, k, k);
    glBegin(GL_QUADS);
    glVertex2f(-1.0f, -1.0f);
    glVertex2f(1.0f, -1.0f);
    glVertex2f(1.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    // Back to the blending the level's drawing uses, and off, as it leaves it.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
}

}  // namespace Brightness
