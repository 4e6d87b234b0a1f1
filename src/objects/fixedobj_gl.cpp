// fixedobj_gl.cpp -- bars and steps: textures, display lists, models and drawing at their place
#include "objects/fixedobj_gl.h"

#include <GL/gl.h>

#include <cmath>    // sin, cos
#include <cstdio>
#include <cstdlib>  // exit
#include <string>

#include "objects/quadtable_gl.h"
#include "render/texhelp.h"

namespace Fixedobj {

namespace {

const double pi = 3.1415926535897;

// Texture handles for bars and steps, plain and greyed, are set by init. The display lists
// compiled there record these handles, so the images are loaded before any list is built.
texpair bars, stepimage;
// First list of each run of two: the bar grid, then the step. 0 before init.
GLuint plainlists = 0, texturedlists = 0, greylists = 0, texturedgreylists = 0;

struct rgb {
    double r, g, b;
};

rgb pick(bool grey, rgb plain, rgb greyed) { return grey ? greyed : plain; }

void colour(rgb c, double alpha) { glColor4d(c.r, c.g, c.b, alpha); }

// The fourth value is the alpha. Material colours are set for front faces only.
void material(GLenum what, rgb c, double fourth)
{
    const GLfloat v[4] = {GLfloat(c.r), GLfloat(c.g), GLfloat(c.b), GLfloat(fourth)};
    glMaterialfv(GL_FRONT, what, v);
}

// Modulate mode multiplies the texture by the current colour. So the white colour with alpha set
// after this call is what fades a textured model.
void starttexture(unsigned long handle)
{
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    bind2dTexture(handle);
}

// Gives the angle of point i of n around a ring. i == n wraps to 0, so the last point lands
// exactly on the first: for n = 9, i = 9 gives 0 and i = 3 gives 2*pi/3.
double ringangle(int i, int n) { return 2.0 * pi * (i % n) / n; }


// Picks the first list of one of the four runs. The caller adds 0 for the bar grid or 1 for the
// step.
GLuint listset(bool textured, bool grey)
{
    if (grey) return textured ? texturedgreylists : greylists;
    return textured ? texturedlists : plainlists;
}

// A bar along y, textured or not: the two variants differ only in the side.
void ybar(double x0, double r, int n, bool textured)
{
    glBegin(GL_TRIANGLE_FAN);
        glNormal3d(0.0, -1.0, 0.0);
        glVertex3d(x0, -0.5, 0.0);
        for (int i = 0; i <= n; ++i) {
            const double a = ringangle(i, n);
            glVertex3d(x0 + r * std::cos(a), -0.5, r * std::sin(a));
        }
    glEnd();
    if (textured) glEnable(GL_TEXTURE_2D);
    glBegin(GL_QUAD_STRIP);
        for (int i = 0; i <= n; ++i) {
            // The side walks the ring with negated angles, the opposite way to the bottom cap.
            // Each quad's normal points straight out from the bar's axis.
            const double b = -ringangle(i, n), c = std::cos(b), s = std::sin(b);
            // 6.3 is close to 2*pi, so u grows with the girth: for r = 0.025 and n = 9 it runs
            // from 0 to 0.1575.
            const double u = 6.3 * r * i / n;  // about one unit of image per unit of girth
            glNormal3d(c, 0.0, s);
            if (textured) glTexCoord2d(u, 1.0);
            glVertex3d(x0 + r * c, 0.5, r * s);
            glNormal3d(c, 0.0, s);
            if (textured) glTexCoord2d(u, 0.0);
            glVertex3d(x0 + r * c, -0.5, r * s);
        }
    glEnd();
    if (textured) glDisable(GL_TEXTURE_2D);
    glBegin(GL_TRIANGLE_FAN);
        glNormal3d(0.0, 1.0, 0.0);
        glVertex3d(x0, 0.5, 0.0);
        for (int i = 0; i <= n; ++i) {
            // The top cap also uses negated angles, winding opposite to the bottom cap as the
            // opposite facing needs.
            const double b = -ringangle(i, n);
            glVertex3d(x0 + r * std::cos(b), 0.5, r * std::sin(b));
        }
    glEnd();
}

// The same bar along x, from x = -0.5 to 0.5 at height y0, with its ring in the y-z plane. The
// last texture coordinate it sets is (0.1575, 0) for r = 0.025 and n = 9, which leaveasdrawn
// repeats.
void xbar(double y0, double r, int n, bool textured)
{
    glBegin(GL_TRIANGLE_FAN);
        glNormal3d(-1.0, 0.0, 0.0);
        glVertex3d(-0.5, y0, 0.0);
        for (int i = 0; i <= n; ++i) {
            const double a = ringangle(i, n);
            glVertex3d(-0.5, y0 + r * std::cos(a), -r * std::sin(a));
        }
    glEnd();
    if (textured) glEnable(GL_TEXTURE_2D);
    glBegin(GL_QUAD_STRIP);
        for (int i = 0; i <= n; ++i) {
            const double a = ringangle(i, n), c = std::cos(a), s = std::sin(a);
            const double u = 6.3 * r * i / n;
            glNormal3d(0.0, c, -s);
            if (textured) glTexCoord2d(u, 1.0);
            glVertex3d(-0.5, y0 + r * c, -r * s);
            glNormal3d(0.0, c, -s);
            if (textured) glTexCoord2d(u, 0.0);
            glVertex3d(0.5, y0 + r * c, -r * s);
        }
    glEnd();
    if (textured) glDisable(GL_TEXTURE_2D);
    glBegin(GL_TRIANGLE_FAN);
        glNormal3d(1.0, 0.0, 0.0);
        glVertex3d(0.5, y0, 0.0);
        for (int i = 0; i <= n; ++i) {
            const double a = ringangle(i, n);
            glVertex3d(0.5, y0 + r * std::cos(a), r * std::sin(a));
        }
    glEnd();
}

}  // namespace

void drawybar(double x, double r, int n) { ybar(x, r, n, false); }
void drawybartex(double x, double r, int n) { ybar(x, r, n, true); }
void drawxbar(double y, double r, int n) { xbar(y, r, n, false); }
void drawxbartex(double y, double r, int n) { xbar(y, r, n, true); }

void drawbarsxy(double alpha, bool textured, bool grey, unsigned long handle)
{
    if (textured) {
        starttexture(handle);
        colour({1.0, 1.0, 1.0}, alpha);
    } else {
        colour(pick(grey, {0.7, 0.6, 0.1}, {0.6, 0.6, 0.6}), alpha);
    }
    material(GL_AMBIENT_AND_DIFFUSE, pick(grey, {0.5, 0.4, 0.1}, {0.5, 0.5, 0.5}), alpha);
    material(GL_SPECULAR, pick(grey, {0.9, 0.8, 0.3}, {0.9, 0.9, 0.9}), alpha);
    glMaterialf(GL_FRONT, GL_SHININESS, 20.0f);

    // Four bars each way, at -0.375, -0.125, 0.125 and 0.375, all in the z = 0 plane and one unit
    // long, make a 4 by 4 grid. Each bar has radius 0.025 and 9 sides.
    const double at[4] = {-0.375, -0.125, 0.125, 0.375};
    for (double x : at) textured ? drawybartex(x, 0.025, 9) : drawybar(x, 0.025, 9);
    for (double y : at) textured ? drawxbartex(y, 0.025, 9) : drawxbar(y, 0.025, 9);

    if (textured) glDisable(GL_TEXTURE_2D);
}

void drawstep(double alpha, bool textured, bool grey, unsigned long handle)
{
    if (textured) {
        starttexture(handle);
        colour({1.0, 1.0, 1.0}, alpha);
    } else {
        colour(pick(grey, {0.5, 0.45, 0.3}, {0.45, 0.45, 0.45}), alpha);
    }
    material(GL_AMBIENT_AND_DIFFUSE, pick(grey, {0.5, 0.45, 0.3}, {0.45, 0.45, 0.45}), alpha);
    // The step's highlight never fades with it.
    material(GL_SPECULAR, pick(grey, {0.1, 0.1, 0.0}, {0.1, 0.1, 0.1}), 1.0);
    glMaterialf(GL_FRONT, GL_SHININESS, 1.0f);

    // Sides show the lower half of the image, top and bottom all of it.
    static const quadface faces[6] = {
        {-1, 0, 0, {{-0.5, -0.25, -0.5, 0, 0}, {-0.5, -0.25, 0.5, 1, 0}, {-0.5, 0.25, 0.5, 1, 0.5}, {-0.5, 0.25, -0.5, 0, 0.5}}},
        {1, 0, 0, {{0.5, -0.25, -0.5, 0, 0}, {0.5, 0.25, -0.5, 0, 0.5}, {0.5, 0.25, 0.5, 1, 0.5}, {0.5, -0.25, 0.5, 1, 0}}},
        {0, -1, 0, {{-0.5, -0.25, -0.5, 0, 0}, {0.5, -0.25, -0.5, 1, 0}, {0.5, -0.25, 0.5, 1, 1}, {-0.5, -0.25, 0.5, 0, 1}}},
        {0, 1, 0, {{-0.5, 0.25, -0.5, 0, 0}, {-0.5, 0.25, 0.5, 0, 1}, {0.5, 0.25, 0.5, 1, 1}, {0.5, 0.25, -0.5, 1, 0}}},
        {0, 0, -1, {{-0.5, -0.25, -0.5, 0, 0}, {-0.5, 0.25, -0.5, 0, 0.5}, {0.5, 0.25, -0.5, 1, 0.5}, {0.5, -0.25, -0.5, 1, 0}}},
        {0, 0, 1, {{-0.5, -0.25, 0.5, 0, 0}, {0.5, -0.25, 0.5, 1, 0}, {0.5, 0.25, 0.5, 1, 0.5}, {-0.5, 0.25, 0.5, 0, 0.5}}},
    };
    drawquadtable(faces, textured);

    if (textured) glDisable(GL_TEXTURE_2D);
}

// Needs a current GL context. Each glGenLists(2) gives two consecutive names, so list n holds the
// bar grid and n + 1 the step, the layout that render relies on. All lists are compiled at full
// alpha.
void init()
{
    bars.normal = loadimage("Data/bars.ppm");
    bars.grey = loadimage("Data/bars_grey.ppm");
    stepimage.normal = loadimage("Data/step.ppm");
    stepimage.grey = loadimage("Data/step_grey.ppm");

    plainlists = glGenLists(2);
    texturedlists = glGenLists(2);
    greylists = glGenLists(2);
    texturedgreylists = glGenLists(2);

    struct variant {
        GLuint list;
        bool textured, grey;
    };
    const variant sets[4] = {
        {plainlists, false, false},
        {texturedlists, true, false},
        {greylists, false, true},
        {texturedgreylists, true, true},
    };
    for (const variant& s : sets) {
        glNewList(s.list, GL_COMPILE);
            drawbarsxy(1.0, s.textured, s.grey, s.textured ? (s.grey ? bars.grey : bars.normal) : 0);
        glEndList();
    }
    for (const variant& s : sets) {
        glNewList(s.list + 1, GL_COMPILE);
            drawstep(1.0, s.textured, s.grey, s.textured ? (s.grey ? stepimage.grey : stepimage.normal) : 0);
        glEndList();
    }
}

double modelreach(int kind)
{
    // Taken from the farthest corners: the step gives sqrt(0.5^2 + 0.25^2 + 0.5^2) = 0.75, and the
    // bars give sqrt(0.4^2 + 0.5^2 + 0.025^2), about 0.641. Each is rounded up, and turning about
    // the centre does not change any distance from it.
    return kind == step ? 0.76 : 0.65;  // corners: (0.5, 0.25, 0.5); bars (0.4, 0.5, 0.025) with their radius
}

// A display list leaves the last texture coordinate it set as the current one. This sets the same
// value, so skipping an object leaves the GL state as drawing it would.
void leaveasdrawn(int kind, bool textured)
{
    if (!textured) return;
    if (kind == step)
        glTexCoord2d(0.0, 0.5);  // the +z face's last corner
    else
        glTexCoord2d(6.3 * 0.025 * 9 / 9, 0.0);  // the last bar's side, its far end
}

void render(const fixedobjrec& o, bool textured, bool grey)
{
    const bool isstep = o.kind == step;
    glPushMatrix();
        glTranslated(o.box.x, o.box.y, o.box.z);
        // The models lie in the x-y plane. A quarter turn about y puts the bars in the z-y plane,
        // and a quarter turn about x puts them in the x-z plane.
        if (o.kind == barszy) glRotated(90.0, 0.0, 1.0, 0.0);
        if (o.kind == barsxz) glRotated(90.0, 1.0, 0.0, 0.0);
        // A fading object (dm > 0) is drawn directly at alpha 1 - dm, because the lists were
        // compiled at alpha 1. For example, a dm of 0.25 gives alpha 0.75.
        if (o.dm > 0.0) {
            const texpair& img = isstep ? stepimage : bars;
            const unsigned long handle = grey ? img.grey : img.normal;
            if (isstep)
                drawstep(1.0 - o.dm, textured, grey, handle);
            else
                drawbarsxy(1.0 - o.dm, textured, grey, handle);
        } else {
            // A whole object uses the compiled list: its variant's run, plus 1 for a step.
            glCallList(listset(textured, grey) + (isstep ? 1 : 0));
        }
    glPopMatrix();
}

}  // namespace Fixedobj
