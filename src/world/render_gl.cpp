// render_gl.cpp -- drawing a level from the player's eye: lights, fog, projection, the two passes
#include "world/render_gl.h"

#include <GL/gl.h>

#include <cmath>  // sin, cos
#include <cstdint>
#include <vector>

#include "guards/badguy_gl.h"
#include "base/degrees.h"
#include "objects/fixedobj_gl.h"
#include "objects/freeobj_gl.h"
#include "render/wall.h"
#include "world/occlusion.h"
#include "world/visibility.h"

namespace Level {

namespace {

constexpr double degrees = 0.017453292;
// The occlusion buffer, kept from frame to frame like the search's storage.
Occlusion::bufferrec& occlusionbuffer()
{
    static Occlusion::bufferrec b;
    return b;
}

// Depth beyond which the fog leaves nothing but black (see render).
constexpr double fogreach = 17.0;

// Where the unit wall face (plane x = 0, front towards -x) goes for each face
// of a cell, from the cell's lower corner: translate, then turn about an axis.
struct facetransform {
    double tx, ty, tz;
    double angle, ax, ay, az;
};
constexpr facetransform faces[6] = {
    {1.0, 0.5, 0.5, 180.0, 0.0, 1.0, 0.0},   // +x
    {0.0, 0.5, 0.5, 0.0, 0.0, 0.0, 0.0},     // -x: the face as it is
    {0.5, 1.0, 0.5, 270.0, 0.0, 0.0, 1.0},   // top
    {0.5, 0.0, 0.5, 90.0, 0.0, 0.0, 1.0},    // bottom
    {0.5, 0.5, 1.0, 90.0, 0.0, 1.0, 0.0},    // +z
    {0.5, 0.5, 0.0, 270.0, 0.0, 1.0, 0.0},   // -z
};

// The search's storage, kept from frame to frame so that a frame allocates nothing.
visscratch& scratch()
{
    static visscratch s;
    return s;
}

// Whether any of an object's drawing can show: nothing of it lies farther from
// its box centre than its model's reach.
bool objectshows(const drawitem& item, const viewparams& cull, double ex, double ey, double ez)
{
    if (const auto* o = std::get_if<const fixedobjrec*>(&item))
        return insidefrustum(cull, ex, ey, ez, (*o)->box.x, (*o)->box.y, (*o)->box.z, Fixedobj::modelreach((*o)->kind));
    if (const auto* f = std::get_if<const freeobjrec*>(&item))
        return insidefrustum(cull, ex, ey, ez, (*f)->box.x, (*f)->box.y, (*f)->box.z, Freeobj::modelreach((*f)->kind));
    const badguyrec& g = *std::get<const badguyrec*>(item);
    return insidefrustum(cull, ex, ey, ez, g.box.x, g.box.y, g.box.z, Badguy::figurereach);
}

// The half side of the cube round an object's box centre that its drawing spans.
double reach(const drawitem& item)
{
    if (const auto* o = std::get_if<const fixedobjrec*>(&item)) return Fixedobj::modelreach((*o)->kind);
    if (const auto* f = std::get_if<const freeobjrec*>(&item)) return Freeobj::modelreach((*f)->kind);
    return Badguy::figurereach;
}

const box& boxof(const drawitem& item)
{
    if (const auto* o = std::get_if<const fixedobjrec*>(&item)) return (*o)->box;
    if (const auto* f = std::get_if<const freeobjrec*>(&item)) return (*f)->box;
    return std::get<const badguyrec*>(item)->box;
}

// Whether all an object can draw lies behind the solid faces drawn so far.
bool objecthidden(const Occlusion::bufferrec& occ, const drawitem& item)
{
    const box& b = boxof(item);
    const double r = reach(item);
    const double lo[3] = {b.x - r, b.y - r, b.z - r}, hi[3] = {b.x + r, b.y + r, b.z + r};
    return Occlusion::hidden(occ, lo, hi);
}

bool cubehidden(const Occlusion::bufferrec& occ, const cubeitem& c)
{
    const double lo[3] = {double(c.x), double(c.y), double(c.z)};
    const double hi[3] = {c.x + 1.0, c.y + 1.0, c.z + 1.0};
    return Occlusion::hidden(occ, lo, hi);
}

// What drawing the object would have left for the next drawer to read.
void leaveasdrawn(const drawitem& item, bool textured)
{
    if (const auto* o = std::get_if<const fixedobjrec*>(&item))
        Fixedobj::leaveasdrawn((*o)->kind, textured);
    else if (const auto* f = std::get_if<const freeobjrec*>(&item))
        Freeobj::leaveasdrawn((*f)->kind, textured);
    else
        Badguy::leaveasdrawn(textured);
}

void drawobject(const drawitem& item, bool textured, bool grey, bool translucent)
{
    if (const auto* o = std::get_if<const fixedobjrec*>(&item))
        Fixedobj::render(**o, textured, grey);
    else if (const auto* f = std::get_if<const freeobjrec*>(&item))
        Freeobj::render(**f, textured, grey);
    else if (!translucent)   // guards are never translucent
        Badguy::render(*std::get<const badguyrec*>(item), textured, grey);
}

// By the letter: every listed cube with all six faces, one at a time.
void drawliteral(const levelrec& level, const drawlist& list, bool textured, bool grey, bool translucent)
{
    for (const drawitem& item : list) {
        if (const cubeitem* c = std::get_if<cubeitem>(&item))
            drawcube(level, textured, grey, c->x, c->y, c->z);
        else
            drawobject(item, textured, grey, translucent);
    }
}

// The game's way, which gives the same pixels. Cubes, guards and objects wholly
// outside the view volume show nothing, nor do those beyond the fog's reach:
// past a depth of 17 the exponential fog (density 0.4) leaves e^-6.8 * 255 =
// 0.28 of a colour step, so a thing there is drawn pure black on the black
// clear colour, and so is all behind it. The same holds for a single face; a
// guard or an object is taken as the cube round its box centre that its
// model's reach spans. Of the rest only the faces that can face the eye are
// drawn (culling would drop the others after their state was set up), and a
// run of faces between two objects sets colour, materials and texture only
// where they change. A textured grid of bars takes its first cap's texture
// coordinates from whatever was drawn before it, so whatever is skipped leaves
// them as its drawing would: wherever a cube came last, drawn or not, the next
// drawer gets those of a drawn cube, and a skipped guard or object sets its own.
// Of what is left, whatever lies wholly behind the solid faces drawn before it
// (the occlusion buffer occ) is skipped the same way: every fragment of it
// would fail the depth test. The opaque pass adds the faces it draws of its
// cubes (which are solid: their alpha is 1) to occ as it goes.
void drawfast(const levelrec& level, const drawlist& list, const viewparams& cull, bool textured, bool grey,
              bool translucent, double ex, double ey, double ez, Occlusion::bufferrec& occ)
{
    Wall::run r;
    bool aftercube = false;
    const auto settle = [&] {
        Wall::endrun(r);
        if (aftercube) Wall::leaveasdrawn(textured);
        aftercube = false;
    };
    for (const drawitem& item : list) {
        if (const cubeitem* c = std::get_if<cubeitem>(&item)) {
            aftercube = true;
            if (!insidefrustum(cull, ex, ey, ez, c->x, c->y, c->z)) continue;
            unsigned mask = facingfaces(ex, ey, ez, c->x, c->y, c->z);
            if (occlusiontest && cubehidden(occ, *c)) continue;
            for (int i = 0; i < 6; ++i)
                if ((mask & (1u << i)) && !insidefrustum(cull, ex, ey, ez, c->x, c->y, c->z, i)) mask &= ~(1u << i);
            drawfaces(r, level, textured, grey, c->x, c->y, c->z, mask);
            if (occlusiontest && !translucent && getcube(level, c->x, c->y, c->z).dm == 0.0)
                for (int i = 0; i < 6; ++i)
                    if (mask & (1u << i)) Occlusion::addcellface(occ, c->x, c->y, c->z, i);
        } else {
            settle();
            if (objectshows(item, cull, ex, ey, ez) && !(occlusiontest && objecthidden(occ, item)))
                drawobject(item, textured, grey, translucent);
            else
                leaveasdrawn(item, textured);
        }
    }
    settle();
}

}  // namespace

void lights()
{
    const GLfloat model[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    const GLfloat ambient[4] = {0.9f, 0.9f, 0.9f, 1.0f};
    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glEnable(GL_LIGHTING);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, model);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_SPECULAR, white);
    glEnable(GL_LIGHT0);
}

void (*frameprobe)(framesection) = nullptr;
bool literaldrawing = false;
bool occlusiontest = true;

void render(levelrec& level, const veskrec& player, int width, int height, int border, bool lighting, bool textured,
            bool grey, double eyeoffset)
{
    glViewport(0, border, width - border, height - border);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    if (lighting) lights();
    glFogi(GL_FOG_MODE, GL_EXP);
    glFogf(GL_FOG_DENSITY, 0.4f);
    glEnable(GL_FOG);
    glShadeModel(GL_SMOOTH);

    // The eye, moved sideways for a stereo view: positive to the player's left.
    const Vesk::eyerec eye = Vesk::get_eye(player);
    // The heading grows without bound in play: turned in double first (see Degrees).
    const double heading = Degrees::withinturn(eye.heading), pitch = Degrees::withinturn(eye.pitch);
    const double h = heading * degrees, p = pitch * degrees;
    const double ex = eye.x - std::cos(h) * eyeoffset;
    const double ey = eye.y;
    const double ez = eye.z - std::sin(h) * eyeoffset;

    // The ratio is the whole drawing area's, not the viewport's.
    viewparams view;
    view.left = -0.029 + 0.1 * eyeoffset;
    view.right = 0.029 + 0.1 * eyeoffset;
    view.top = 0.029 * height / width;
    view.bottom = -view.top;
    view.znear = 0.03;
    view.zfar = 90.0;
    view.sinheading = std::sin(h);
    view.cosheading = std::cos(h);
    view.sinpitch = std::sin(p);
    view.cospitch = std::cos(p);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(view.left, view.right, view.bottom, view.top, view.znear, view.zfar);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotated(pitch, 1.0, 0.0, 0.0);
    if (lighting) {
        // Placed after the pitch but before the heading: the light always
        // comes from behind, level, whichever way the player looks.
        const GLfloat behind[4] = {0.0f, 0.0f, 1.0f, 0.0f};
        glLightfv(GL_LIGHT0, GL_POSITION, behind);
    }
    glRotated(heading, 0.0, 1.0, 0.0);
    glTranslated(-ex, -ey, -ez);

    if (frameprobe) frameprobe(section_setup);
    visscratch& s = scratch();
    if (literaldrawing) {
        // The queue search itself, from a fresh state array.
        std::vector<std::uint8_t> state(level.cubes.size(), state_unseen);
        const cubeitem at{static_cast<int>(ex), static_cast<int>(ey), static_cast<int>(ez)};
        state.at(static_cast<std::size_t>(cellindex(level, at.x, at.y, at.z))) = state_visible;
        cellqueue q = makequeue(static_cast<int>(level.cubes.size()));
        addqueue(q, {at});
        auto lists = visbfs(level, ex, ey, ez, view, q, {}, {}, state);
        s.opaque.assign(lists.first.rbegin(), lists.first.rend());
        s.translucent = std::move(lists.second);
    } else {
        sortcubes(level, ex, ey, ez, view, s);
    }
    if (frameprobe) frameprobe(section_visibility);

    viewparams cull = view;
    cull.zfar = fogreach;
    Occlusion::bufferrec& occ = occlusionbuffer();
    if (occlusiontest && !literaldrawing) Occlusion::start(occ, view, ex, ey, ez, width - border, height - border);
    if (literaldrawing)
        drawliteral(level, s.opaque, textured, grey, false);
    else
        drawfast(level, s.opaque, cull, textured, grey, false, ex, ey, ez, occ);
    if (frameprobe) frameprobe(section_opaque);

    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (literaldrawing)
        drawliteral(level, s.translucent, textured, grey, true);
    else
        drawfast(level, s.translucent, cull, textured, grey, true, ex, ey, ez, occ);
    if (frameprobe) frameprobe(section_translucent);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    if (lighting) {
        glDisable(GL_LIGHT0);
        glDisable(GL_LIGHTING);
    }
    glDisable(GL_FOG);

    // Inside returning matter the view goes dark: alpha 1 - dm over it all.
    const cuberec& here = getcube(level, static_cast<int>(ex), static_cast<int>(ey), static_cast<int>(ez));
    if (here.walls && here.dm > 0.0) {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, 1.0, 0.0, 1.0, -1.0, 1.0);
        glColor4d(0.0, 0.0, 0.0, 1.0 - here.dm);
        glBegin(GL_QUADS);
            glVertex2d(0.0, 0.0);
            glVertex2d(1.0, 0.0);
            glVertex2d(1.0, 1.0);
            glVertex2d(0.0, 1.0);
        glEnd();
        glMatrixMode(GL_MODELVIEW);
    }

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    if (frameprobe) frameprobe(section_overlay);
}

void drawcube(const levelrec& level, bool textured, bool grey, int x, int y, int z)
{
    // Each face on its own, with all its state calls.
    for (int i = 0; i < 6; ++i) drawfaces(level, textured, grey, x, y, z, 1u << i);
}

void drawfaces(const levelrec& level, bool textured, bool grey, int x, int y, int z, unsigned mask)
{
    Wall::run r;
    drawfaces(r, level, textured, grey, x, y, z, mask);
    Wall::endrun(r);
}

void drawfaces(Wall::run& r, const levelrec& level, bool textured, bool grey, int x, int y, int z, unsigned mask)
{
    const cuberec& c = getcube(level, x, y, z);
    if (!c.walls) return;
    const double alpha = 1.0 - c.dm;
    glPushMatrix();
        glTranslated(x, y, z);
        for (int i = 0; i < 6; ++i) {
            if (!(mask & (1u << i))) continue;
            const facetransform& f = faces[i];
            glPushMatrix();
                glTranslated(f.tx, f.ty, f.tz);
                if (f.angle != 0.0) glRotated(f.angle, f.ax, f.ay, f.az);
                Wall::render(r, (*c.walls)[i], textured, grey, alpha);
            glPopMatrix();
        }
    glPopMatrix();
}

unsigned facingfaces(double ex, double ey, double ez, int x, int y, int z)
{
    // A face turns its front to the eye only when the eye is beyond its plane.
    // A millionth of slack keeps faces seen almost edge-on: those cost nothing.
    constexpr double e = 1e-6;
    unsigned m = 0;
    if (ex > x + 1 - e) m |= 1u;
    if (ex < x + e) m |= 2u;
    if (ey > y + 1 - e) m |= 4u;
    if (ey < y + e) m |= 8u;
    if (ez > z + 1 - e) m |= 16u;
    if (ez < z + e) m |= 32u;
    return m;
}

}  // namespace Level
