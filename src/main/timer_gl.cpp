// timer_gl.cpp -- the running time over the view, in the captions' letters
#include "main/timer_gl.h"

#include <GL/gl.h>

#include "render/letters.h"
#include "render/letters_gl.h"

namespace Timer {

namespace {

constexpr double margin = 1.2;           // the backing round the letters
constexpr double inset = 2.0;            // the backing from the view's edges

}  // namespace

void render(const std::string& text, int width, int height, int border)
{
    if (text.empty() || border <= 0) return;
    const double unit = Letters::overlay(width, height, border);
    const double x = (inset + margin) * unit;
    const double base = (inset + margin - Letters::bottom) * unit;
    Letters::backed(text, x, base, unit, margin * unit, 1.0);
    glDisable(GL_BLEND);
}

}  // namespace Timer
