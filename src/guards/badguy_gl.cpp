// badguy_gl.cpp -- the guard figure: four parts of tubes in sixteen display lists, posed per frame
#include "guards/badguy_gl.h"

#include <GL/gl.h>

#include <cmath>  // sin, cos, fabs
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "guards/tube.h"
#include "guards/tube_gl.h"
#include "base/degrees.h"
#include "render/texhelp.h"

namespace Badguy {

namespace {

// A colour and specular for the normal look and for the grey look; both looks share one shininess.
struct material {
    GLfloat colour[3];
    GLfloat specular[4];
    GLfloat shininess;
    GLfloat greycolour[3];
    GLfloat greyspecular[4];
};

const material body{{0.4f, 0.45f, 0.2f}, {0.1f, 0.1f, 0.0f, 1.0f}, 1.0f, {0.4f, 0.4f, 0.4f}, {0.1f, 0.1f, 0.1f, 1.0f}};
const material neck{{0.8f, 0.1f, 0.2f}, {1.0f, 0.0f, 0.0f, 1.0f}, 10.0f, {0.2f, 0.2f, 0.2f}, {0.8f, 0.8f, 0.8f, 1.0f}};
// The spike's grey values equal its normal ones, so the grey variants change every part but the
// spikes.
const material spike{{0.8f, 0.8f, 0.8f}, {1.0f, 1.0f, 1.0f, 1.0f}, 20.0f, {0.8f, 0.8f, 0.8f}, {1.0f, 1.0f, 1.0f, 1.0f}};
const material limb{{0.25f, 0.2f, 0.0f}, {0.1f, 0.1f, 0.0f, 1.0f}, 1.0f, {0.25f, 0.25f, 0.25f}, {0.1f, 0.1f, 0.1f, 1.0f}};
const material staff{{0.15f, 0.1f, 0.0f}, {0.5f, 0.5f, 0.0f, 1.0f}, 10.0f, {0.1f, 0.1f, 0.1f}, {0.5f, 0.5f, 0.5f, 1.0f}};

void usematerial(const material& m, bool grey)
{
    const GLfloat* c = grey ? m.greycolour : m.colour;
    // Sets both glColor and the front ambient/diffuse material with alpha 1, so the part shows its
    // colour whether or not lighting is on.
    const GLfloat ad[4] = {c[0], c[1], c[2], 1.0f};
    glColor3f(c[0], c[1], c[2]);
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, ad);
    glMaterialfv(GL_FRONT, GL_SPECULAR, grey ? m.greyspecular : m.specular);
    glMaterialf(GL_FRONT, GL_SHININESS, m.shininess);
}

// Modulate with white so the image shows its own colours under the lighting.
void starttexture(unsigned long texture)
{
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    bind2dTexture(texture);
    // This must come after usematerial, since it replaces the colour that usematerial set; the
    // material itself stays.
    glColor3d(1.0, 1.0, 1.0);
}

void side(const tubearrays& t, int n, bool textured) { textured ? drawopentubetex(t, n) : drawopentube(t, n); }
void firstcap(const tubearrays& t, int n, bool textured) { textured ? drawfirstcaptex(t, n) : drawfirstcap(t, n); }
void lastcap(const tubearrays& t, int n, bool textured) { textured ? drawlastcaptex(t, n) : drawlastcap(t, n); }

// An untextured tube with both caps in the current material.
void plaintube(const std::vector<vec3>& path, const std::vector<double>& radii, int n)
{
    const tubearrays t = maketube(path, radii, n, 0.0, 1.0, 1.0, 0.0);
    side(t, n, false);
    firstcap(t, n, false);
    lastcap(t, n, false);
}

// The rim spikes of torso and head: five points around angle theta.
void rimspike(double theta, const double ys[5])
{
    const double c = std::cos(theta), s = std::sin(theta);
    const double rad[5] = {0.18, 0.185, 0.19, 0.195, 0.2};
    std::vector<vec3> path;
    // The radius grows from 0.18 to 0.2 along the spike, so it points outward. The −0.017 shift
    // centres it on the torso top's x, −0.017. The tube's zero end radii make both tips points.
    for (int i = 0; i < 5; ++i) path.push_back({rad[i] * c - 0.017, ys[i], rad[i] * s});
    plaintube(path, {0.0, 0.013, 0.01, 0.005, 0.0}, 7);
}

// Points and ring radii of a tube whose ends are apexes (their radius unused).
struct tubedef {
    // Each definition here has one radius per path point, with zero at both ends.
    std::vector<vec3> path;
    std::vector<double> radii;
};

// The torso's top point, (−0.025, 0.235), is where render places the head.
const tubedef torsotube{
    {{-0.03, -0.4, 0.0}, {-0.012, -0.385, 0.0}, {0.02, -0.34, 0.0}, {0.075, -0.23, 0.0}, {0.1, -0.15, 0.0},
     {0.11, -0.08, 0.0}, {0.105, -0.02, 0.0}, {0.09, 0.04, 0.0}, {0.065, 0.1, 0.0}, {-0.005, 0.2, 0.0},
     {-0.017, 0.23, 0.0}, {-0.025, 0.235, 0.0}},
    {0.0, 0.06, 0.1, 0.13, 0.16, 0.175, 0.175, 0.185, 0.185, 0.19, 0.195, 0.0}};

const tubedef headtube{
    {{-0.001, -0.01, 0.0}, {0.0, 0.0, 0.0}, {0.01, 0.14, 0.0}, {0.03, 0.2, 0.0}, {0.05, 0.22, 0.0}},
    {0.0, 0.2, 0.19, 0.1, 0.0}};

const tubedef armtube{
    {{-0.16, 0.165, -0.203}, {-0.155, 0.16, -0.202}, {0.1051, 0.15, -0.201}, {0.13, 0.151, -0.2},
     {0.131, 0.152, 0.0}, {0.13, 0.151, 0.203}, {0.1051, 0.125, 0.202}, {-0.12, -0.049, 0.201},
     {-0.125, -0.05, 0.2}},
    {0.0, 0.02, 0.023, 0.02, 0.025, 0.02, 0.023, 0.02, 0.0}};

const tubedef stafftube{
    {{-0.1513, -0.10251, 0.331}, {-0.15125, -0.1025, 0.33}, {-0.199375, 0.18625, -0.275}, {-0.20375, 0.2125, -0.33}},
    {0.0, 0.015, 0.015, 0.0}};

// One tube makes both legs: down the −z side to y −0.49, up over the hip at about y −0.32, and
// down the +z side.
const tubedef legtube{
    {{0.035, -0.49, -0.158}, {0.035, -0.47, -0.16}, {0.01, -0.4, -0.17}, {0.0351, -0.35, -0.161},
     {0.041, -0.32, -0.101}, {0.04, -0.321, 0.1}, {0.035, -0.351, 0.16}, {0.01, -0.4, 0.17},
     {0.035, -0.47, 0.16}, {0.035, -0.49, 0.158}},
    {0.0, 0.035, 0.04, 0.04, 0.05, 0.05, 0.04, 0.04, 0.035, 0.0}};

// The +z foot; the -z foot is the same with z negated.
const tubedef toes[3] = {
    {{{-0.15, -0.499, 0.23}, {-0.1, -0.474, 0.2}, {-0.05, -0.459, 0.17}, {0.0, -0.449, 0.15}, {0.1, -0.449, 0.15}},
     {0.0, 0.025, 0.04, 0.05, 0.0}},
    {{{-0.15, -0.499, 0.07}, {-0.1, -0.474, 0.1}, {-0.05, -0.459, 0.13}, {0.0, -0.449, 0.15}, {0.1, -0.449, 0.15}},
     {0.0, 0.025, 0.04, 0.05, 0.0}},
    {{{0.15, -0.499, 0.15}, {0.08, -0.459, 0.1501}, {0.0, -0.449, 0.1502}, {-0.01, -0.449, 0.1503}},
     {0.0, 0.04, 0.05, 0.0}},
};

// A claw: a ten-point arc about the staff, thickest a third of the way along.
void claw(double x0, double y0, double ysign, double z0, double zsign)
{
    std::vector<vec3> path;
    std::vector<double> radii;
    for (int i = 0; i < 10; ++i) {
        const double phi = 5.2 * i / 10;
        // phi runs from 0 to 4.68 radians (5.2·9/10), about three quarters of a circle of radius
        // 0.04 in x–y. Along the way it drifts up to 0.047 in z, with zsign giving the direction.
        // ysign flips the arc up or down.
        path.push_back({x0 + 0.04 * std::cos(phi), y0 + ysign * 0.04 * std::sin(phi), z0 + zsign * 0.01 * phi});
        // At i = 0 the radius is 0.01; at i = 3, phi is 1.56 and the radius is 0.01 + 0.02·sin
        // 1.872 ≈ 0.029.
        radii.push_back(0.01 + 0.02 * std::fabs(std::sin(1.2 * phi)));
    }
    plaintube(path, radii, 7);
}

// Unlike plaintube, both caps here take the texture as well as the side.
void bodytube(const tubedef& d, int n, double s1, double t_end, double t_start, bool textured)
{
    const tubearrays t = maketube(d.path, d.radii, n, 0.0, s1, t_end, t_start);
    side(t, n, textured);
    firstcap(t, n, textured);
    lastcap(t, n, textured);
}

// The first list of each variant's block: 0 plain, 1 textured, 2 grey, 3 grey textured. The order
// matches init's flag arrays and render's index.
GLuint bases[4] = {0, 0, 0, 0};


}  // namespace

void drawtorso(bool textured, bool grey, unsigned long texture)
{
    usematerial(body, grey);
    if (textured) starttexture(texture);
    const tubearrays t = maketube(torsotube.path, torsotube.radii, 15, 0.0, 1.0, 0.6, 0.0);
    side(t, 15, textured);
    firstcap(t, 15, textured);
    // The texture goes off before the top cap, so the neck is drawn plain in its own material.
    if (textured) glDisable(GL_TEXTURE_2D);
    usematerial(neck, grey);
    lastcap(t, 15, false);

    // Outward and upward from the front rim of the torso's top.
    usematerial(spike, grey);
    for (int k = 0; k <= 5; ++k) {
        // There are six spikes, from 135° to 225° in 18° steps, around the −x front. The
        // 0.1·cos(theta) term lowers the middle ones: at k = 0 the first y is 0.23 − 0.071 ≈
        // 0.159.
        const double theta = 2.3561945 + k * 1.5707963 / 5;
        const double c = std::cos(theta);
        const double ys[5] = {0.23 + 0.1 * c, 0.24 + 0.1 * c, 0.265 + 0.1 * c, 0.27 + 0.1 * c, 0.272 + 0.1 * c};
        rimspike(theta, ys);
    }
}

void drawupperhead(bool textured, bool grey, unsigned long texture)
{
    usematerial(body, grey);
    if (textured) starttexture(texture);
    const tubearrays t = maketube(headtube.path, headtube.radii, 15, 0.0, 1.0, 1.0, 0.6);
    side(t, 15, textured);
    lastcap(t, 15, textured);
    if (textured) glDisable(GL_TEXTURE_2D);
    usematerial(neck, grey);
    firstcap(t, 15, false);

    // Outward and downward from the head's lower front rim.
    usematerial(spike, grey);
    const double ys[5] = {0.03, 0.02, 0.015, -0.005, -0.008};
    // Five spikes are offset by half a step, 144° to 216°, so they sit between the torso's.
    for (int k = 0; k <= 4; ++k) rimspike(2.3561945 + (k + 0.5) * 1.5707963 / 5, ys);
}

// The arms are never textured; in every variant only grey changes, through the materials.
void drawarms(bool, bool grey, unsigned long)
{
    usematerial(limb, grey);
    plaintube(armtube.path, armtube.radii, 7);
    // Since cos 0 is 1, each claw starts 0.04 along +x. Here −0.16 + 0.04 = −0.12 lies by the
    // arm's end at (−0.125, −0.05, 0.2); the other pair lies by its start. zsign splits each pair
    // apart.
    claw(-0.16, -0.049, 1.0, 0.2, -1.0);
    claw(-0.16, -0.0495, 1.0, 0.2, 1.0);
    claw(-0.195, 0.165, -1.0, -0.2, -1.0);
    claw(-0.195, 0.16, -1.0, -0.2, 1.0);

    usematerial(staff, grey);
    plaintube(stafftube.path, stafftube.radii, 6);
}

void drawlegs(bool textured, bool grey, unsigned long texture)
{
    usematerial(body, grey);
    if (textured) starttexture(texture);
    bodytube(legtube, 9, 1.0, 1.0, 0.6, textured);
    for (double zsign : {1.0, -1.0}) {
        for (const tubedef& toe : toes) {
            // Each toe is copied because the definitions are const, and the −z foot needs z
            // negated.
            tubedef d = toe;
            for (vec3& p : d.path) p[2] *= zsign;
            bodytube(d, 9, 0.5, 1.0, 0.6, textured);
        }
    }
    if (textured) glDisable(GL_TEXTURE_2D);
}

void init()
{
    // Each glGenLists(4) returns the first of four consecutive names; part p of variant v becomes
    // list bases[v] + p.
    for (GLuint& b : bases) b = glGenLists(4);
    // The images load before compiling, because the textured lists record the binding of these
    // handles.
    const unsigned long normal = loadimage("Data/guard.ppm");
    const unsigned long grey = loadimage("Data/guard_grey.ppm");

    using part = void (*)(bool, bool, unsigned long);
    const part parts[4] = {drawtorso, drawupperhead, drawarms, drawlegs};
    const bool textured[4] = {false, true, false, true};
    const bool greyflag[4] = {false, false, true, true};
    const unsigned long handle[4] = {0, normal, 0, grey};
    for (int p = 0; p < 4; ++p) {
        for (int v = 0; v < 4; ++v) {
            glNewList(bases[v] + p, GL_COMPILE);
                parts[p](textured[v], greyflag[v], handle[v]);
            glEndList();
        }
    }
}

void leaveasdrawn(bool textured)
{
    // The legs come last; the heel spur's last ring, at 2 of 3 steps along t from 0.6 to 1.
    if (textured) glTexCoord2d(0.0, 0.6 + (1.0 - 0.6) * 2 / 3);
}

void render(const badguyrec& g, bool textured, bool grey)
{
    // The index follows init's order: grey adds 2 and textured adds 1.
    const GLuint base = bases[(grey ? 2 : 0) + (textured ? 1 : 0)];
    const double p = g.phase;
    // One stride cycle takes 2π/6.5 ≈ 0.97 of phase. update advances phase only while the guard
    // stands on something, so the pose holds during a fall.
    const double stride = std::sin(6.5 * p);

    glPushMatrix();
        glTranslated(g.box.x, g.box.y, g.box.z);
        // The figure's front is -x; this turns it to (sin h, 0, -cos h).
        glRotated(-Degrees::withinturn(g.heading) - 90.0, 0.0, 1.0, 0.0);

        glPushMatrix();
            // Using |stride| makes the torso and head bob twice per stride cycle.
            glTranslated(0.0, 0.05 * std::fabs(stride), 0.0);
            glCallList(base + 0);
            // The head pivots at the torso's top point and nods 11 ± 10° about z.
            glTranslated(-0.025, 0.235, 0.0);
            glRotated(11.0 + 10.0 * std::sin(2.78 * p), 0.0, 0.0, 1.0);
            glCallList(base + 1);
        glPopMatrix();

        glPushMatrix();
            glTranslated(0.0, 0.03 * std::fabs(stride), 0.0);
            glRotated(15.0 * stride, 0.0, 1.0, 0.0);
            glCallList(base + 2);
        glPopMatrix();

        glPushMatrix();
            // The half-unit offset shifts the angle by 3.25 radians, close to π, so the legs swing
            // about opposite the arms.
            glRotated(27.0 * std::sin(6.5 * (p + 0.5)), 0.0, 1.0, 0.0);
            glRotated(5.0 * std::cos(6.5 * (p + 0.5)), 1.0, 0.0, 0.0);
            glCallList(base + 3);
        glPopMatrix();
    glPopMatrix();
}

}  // namespace Badguy
