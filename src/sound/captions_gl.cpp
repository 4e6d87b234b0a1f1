// captions_gl.cpp -- the captions' lines: dark backings, then the letters' strokes as quads
#include "sound/captions_gl.h"

#include <GL/gl.h>

#include <algorithm>  // min

#include "render/letters.h"
#include "render/letters_gl.h"

namespace Captions {

namespace {

// In units of the letters' grid (letters.h), a unit being border / 16.
constexpr double pitch = 11.0;    // from one line to the next
constexpr double margin = 1.2;    // the backing round the letters
constexpr double lift = 4.0;      // the lowest backing above the view's bottom edge

}  // namespace

void render(const std::vector<linerec>& lines, int width, int height, int border)
{
    if (lines.empty() || border <= 0) return;
    const double w = width - border;
    const double unit = Letters::overlay(width, height, border);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const linerec& l = lines[lines.size() - 1 - i];  // the newest at the bottom
        // A line too long for the view is drawn smaller, never past its sides.
        const double room = w - 2.0 * margin * unit;
        const double scale = std::min(unit, room / std::max(Letters::width(l.text), 1.0));
        const double tw = Letters::width(l.text) * scale;
        const double x = (w - tw) / 2.0;
        const double base = (lift + margin - Letters::bottom + pitch * static_cast<double>(i)) * unit;
        Letters::backed(l.text, x, base, scale, margin * unit, l.alpha);
    }
    glDisable(GL_BLEND);
}

}  // namespace Captions
