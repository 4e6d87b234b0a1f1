// captions_gl.cpp -- the captions' lines: dark backings, then the letters' strokes as quads
#include "sound/captions_gl.h"

#include <GL/gl.h>

#include <algorithm>  // min

#include "render/letters.h"
#include "render/letters_gl.h"

namespace Captions {

namespace {

// In units of the letters' grid (letters.h), a unit being border / 16.
constexpr double unitsperborder = 16.0;
constexpr double pitch = 11.0;    // from one line to the next
constexpr double margin = 1.2;    // the backing round the letters
constexpr double lift = 4.0;      // the lowest backing above the view's bottom edge
constexpr double backing = 0.65;  // its opacity

}  // namespace

void render(const std::vector<linerec>& lines, int width, int height, int border)
{
    if (lines.empty() || border <= 0) return;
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
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const linerec& l = lines[lines.size() - 1 - i];  // the newest at the bottom
        // A line too long for the view is drawn smaller, never past its sides.
        const double room = w - 2.0 * margin * unit;
        const double scale = std::min(unit, room / std::max(Letters::width(l.text), 1.0));
        const double tw = Letters::width(l.text) * scale;
        const double x = (w - tw) / 2.0;
        const double base = (lift + margin - Letters::bottom + pitch * static_cast<double>(i)) * unit;
        glColor4d(0.0, 0.0, 0.0, backing * l.alpha);
        glRectd(x - margin * unit, base + Letters::bottom * scale - margin * unit, x + tw + margin * unit,
                base + Letters::top * scale + margin * unit);
        glColor4d(1.0, 1.0, 1.0, l.alpha);
        Letters::draw(l.text, x, base, scale);
    }
    glDisable(GL_BLEND);
}

}  // namespace Captions
