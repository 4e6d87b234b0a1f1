// letters_gl.cpp -- the letters' strokes drawn as quads
#include "render/letters_gl.h"

#include <GL/gl.h>

#include <cmath>  // hypot

#include "render/letters.h"

namespace Letters {

namespace {

// One stroke segment as a quad, long by half a stroke at both ends so that joints close.
void segment(const Letters::pointrec& a, const Letters::pointrec& b, double half)
{
    double dx = b.x - a.x, dy = b.y - a.y;
    const double len = std::hypot(dx, dy);
    if (len > 0.0) {
        dx = dx / len * half;
        dy = dy / len * half;
    } else {
        dx = half;
        dy = 0.0;
    }
    glVertex2d(a.x - dx + dy, a.y - dy - dx);
    glVertex2d(b.x + dx + dy, b.y + dy - dx);
    glVertex2d(b.x + dx - dy, b.y + dy + dx);
    glVertex2d(a.x - dx - dy, a.y - dy + dx);
}

}  // namespace

void draw(const std::string& s, double x, double y, double scale)
{
    const double half = Letters::stroke / 2.0;
    glBegin(GL_QUADS);
    for (char c : s) {
        const Letters::glyphrec& g = Letters::glyph(c);
        for (const std::vector<Letters::pointrec>& line : g.strokes) {
            if (line.size() == 1)
                segment({x + line[0].x * scale, y + line[0].y * scale},
                        {x + line[0].x * scale, y + line[0].y * scale}, half * scale);
            for (std::size_t i = 1; i < line.size(); ++i)
                segment({x + line[i - 1].x * scale, y + line[i - 1].y * scale},
                        {x + line[i].x * scale, y + line[i].y * scale}, half * scale);
        }
        x += g.advance * scale;
    }
    glEnd();
}

}  // namespace Letters
