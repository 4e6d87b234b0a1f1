// timer_gl.cpp -- the running time over the view, in the captions' letters
#include "main/timer_gl.h"

#include <GL/gl.h>

#include "render/letters.h"
#include "render/letters_gl.h"

namespace Timer {

namespace {

constexpr double unitsperborder = 16.0;  // as the captions: a unit of the letters is border / 16
constexpr double margin = 1.2;           // the backing round the letters
constexpr double inset = 2.0;            // the backing from the view's edges
constexpr double backing = 0.65;

}  // namespace

void render(const std::string& text, int width, int height, int border)
{
    if (text.empty() || border <= 0) return;
    const double w = width - border, h = height - border;
    glViewport(0, border, width - border, height - border);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, w, 0.0, h, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_FOG);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const double unit = border / unitsperborder;
    const double x = (inset + margin) * unit;
    const double base = (inset + margin - Letters::bottom) * unit;
    glColor4d(0.0, 0.0, 0.0, backing);
    glRectd(x - margin * unit, base + Letters::bottom * unit - margin * unit,
            x + Letters::width(text) * unit + margin * unit, base + Letters::top * unit + margin * unit);
    glColor4d(1.0, 1.0, 1.0, 1.0);
    Letters::draw(text, x, base, unit);
    glDisable(GL_BLEND);
}

}  // namespace Timer
