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
        // The direction is scaled to half the thickness, and (dy, -dx) is its perpendicular. For
        // a(0,0), b(4,0) and half 0.45, the corners come out as (-0.45,-0.45), (4.45,-0.45),
        // (4.45,0.45) and (-0.45,0.45), counter-clockwise.
        dx = dx / len * half;
        dy = dy / len * half;
    } else {
        // When both ends coincide, the quad is a square of half-width around the point.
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
    // The whole text is one GL_QUADS run, so draw must not be called between another glBegin and
    // glEnd.
    glBegin(GL_QUADS);
    for (char c : s) {
        const Letters::glyphrec& g = Letters::glyph(c);
        for (const std::vector<Letters::pointrec>& line : g.strokes) {
            // A one-point line still shows, as a square dot.
            if (line.size() == 1)
                segment({x + line[0].x * scale, y + line[0].y * scale},
                        {x + line[0].x * scale, y + line[0].y * scale}, half * scale);
            for (std::size_t i = 1; i < line.size(); ++i)
                segment({x + line[i - 1].x * scale, y + line[i - 1].y * scale},
                        {x + line[i].x * scale, y + line[i].y * scale}, half * scale);
        }
        // The advance is scaled, so x moves in view units.
        x += g.advance * scale;
    }
    glEnd();
}

double overlay(int width, int height, int border)
{
    glViewport(0, border, width - border, height - border);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, width - border, 0.0, height - border, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_FOG);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // For example, a border of 64 pixels gives 4 pixels per grid unit, so tall letters come out 24
    // pixels high.
    return border / 16.0;
}

void backed(const std::string& s, double x, double y, double scale, double pad, double alpha)
{
    glColor4d(0.0, 0.0, 0.0, 0.65 * alpha);
    // The pad spans the whole grid height, from bottom to top, whatever letters the text holds, so
    // captions of the same scale get pads of equal height.
    glRectd(x - pad, y + bottom * scale - pad, x + width(s) * scale + pad, y + top * scale + pad);
    glColor4d(1.0, 1.0, 1.0, alpha);
    draw(s, x, y, scale);
}

}  // namespace Letters
