// wall_gl.cpp -- the four wall kinds: their textures, materials and the unit face
#include "render/wall.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "render/texhelp.h"

namespace Wall {

namespace {

constexpr int nkinds = 4;
// The index is the kind. Kind 0 loads "Data/stone.ppm" and, with the grey suffix,
// "Data/stone_grey.ppm".
const char* const imagenames[nkinds] = {"stone", "blocks", "tiles", "slimepuddle"};

struct material {
    float shininess;
    float diffuse[3], diffusegrey[3];    // ambient and diffuse
    float specular[3], speculargrey[3];
};

// Grey variants keep the normal brightness but drop the tint. For example, the tint of kind 1's
// diffuse (0.65, 0.6, 0.5) becomes (0.65, 0.65, 0.65).
const material materials[nkinds] = {
    {1.0f, {0.45f, 0.4f, 0.4f}, {0.45f, 0.45f, 0.45f}, {0.1f, 0.1f, 0.0f}, {0.1f, 0.1f, 0.1f}},
    {3.0f, {0.65f, 0.6f, 0.5f}, {0.65f, 0.65f, 0.65f}, {0.2f, 0.1f, 0.0f}, {0.1f, 0.1f, 0.1f}},
    {3.0f, {0.85f, 0.8f, 0.75f}, {0.8f, 0.8f, 0.8f}, {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}},
    {5.0f, {0.8f, 0.85f, 0.75f}, {0.85f, 0.85f, 0.85f}, {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}},
};

// These stay 0 until init. Because loadall exits on any 0 handle, every entry is non-zero
// afterwards.
unsigned long normaltex[nkinds] = {0, 0, 0, 0};
unsigned long greytex[nkinds] = {0, 0, 0, 0};

// The unit face in the plane x = 0; seen from -x the corners run
// counter-clockwise, and each normal leans towards its own corner.
struct corner {
    double x, y, z, nx, ny, nz, s, t;
};
// Each normal has unit length: 0.95² + 2 × 0.22079402² = 0.9025 + 0.0975 = 1.
const corner face[4] = {
    {0.0, 0.5, 0.5, 0.95, 0.22079402, 0.22079402, 1.0, 1.0},
    {0.0, 0.5, -0.5, 0.95, 0.22079402, -0.22079402, 0.0, 1.0},
    {0.0, -0.5, -0.5, 0.95, -0.22079402, -0.22079402, 0.0, 0.0},
    {0.0, -0.5, 0.5, 0.95, -0.22079402, 0.22079402, 1.0, 0.0},
};

void loadall(unsigned long (&handles)[nkinds], const char* suffix)
{
    for (int kind = 0; kind < nkinds; ++kind) {
        std::string path = std::string("Data/") + imagenames[kind] + suffix + ".ppm";
        handles[kind] = loadPPMTexture(path);
        if (handles[kind] == 0) {
            std::fprintf(stderr, "Problem loading wall image %s\n", path.c_str());
            // The program exits with status 0, even though the load failed.
            std::exit(0);
        }
    }
}

void withalpha(const float (&rgb)[3], double alpha, float (&out)[4])
{
    out[0] = rgb[0];
    out[1] = rgb[1];
    out[2] = rgb[2];
    // Alpha goes into the fourth component, so the material, and the colour when lighting is off,
    // carry the face's transparency.
    out[3] = static_cast<float>(alpha);
}

void starttexture(unsigned long handle)
{
    glEnable(GL_TEXTURE_2D);
    // MODULATE multiplies the texture by the lit colour, which is why the textured colour is set
    // to white.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    bind2dTexture(handle);
}

void drawface(bool textured)
{
    glBegin(GL_QUADS);
        for (const corner& c : face) {
            glNormal3d(c.nx, c.ny, c.nz);
            if (textured) glTexCoord2d(c.s, c.t);
            glVertex3d(c.x, c.y, c.z);
        }
    glEnd();
}

}  // namespace

void init()
{
    loadall(normaltex, "");
    loadall(greytex, "_grey");
}

void render(int kind, bool textured, bool grey, double alpha)
{
    // A single face is a run of one, so it sets its state in full and turns texturing off
    // afterwards.
    run r;
    render(r, kind, textured, grey, alpha);
    endrun(r);
}

void render(run& r, int kind, bool textured, bool grey, double alpha)
{
    // Level data never hold another kind; such a face has no look, so draw nothing.
    if (kind < 0 || kind >= nkinds) return;
    // Alpha is compared exactly, so any change in it starts a new run. Two faces in a row of kind
    // 1, untextured, normal colour and alpha 1 set the state once; the second only draws its quad.
    if (!r.started || r.kind != kind || r.textured != textured || r.grey != grey || r.alpha != alpha) {
        // The previous run is ended first, so that switching from a textured run to an untextured
        // one turns GL_TEXTURE_2D off.
        endrun(r);
        r = {true, kind, textured, grey, alpha};
        const material& m = materials[kind];
        float diffuse[4], specular[4];
        withalpha(grey ? m.diffusegrey : m.diffuse, alpha, diffuse);
        withalpha(grey ? m.speculargrey : m.specular, alpha, specular);

        // The colour shows when lighting is off; a texture carries its own colours.
        if (textured)
            glColor4f(1.0f, 1.0f, 1.0f, static_cast<float>(alpha));
        else
            glColor4fv(diffuse);
        glMaterialf(GL_FRONT, GL_SHININESS, m.shininess);
        glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, diffuse);
        glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
        if (textured) starttexture(grey ? greytex[kind] : normaltex[kind]);
    }
    drawface(textured);
}

void endrun(run& r)
{
    // Only a textured run turned texturing on, so only such a run turns it off.
    if (r.started && r.textured) glDisable(GL_TEXTURE_2D);
    r.started = false;
}

void leaveasdrawn(bool textured)
{
    // face[3] is the corner drawface sends last, so the current normal and texture coordinate
    // match those left by a drawn face.
    const corner& c = face[3];
    glNormal3d(c.nx, c.ny, c.nz);
    if (textured) glTexCoord2d(c.s, c.t);
}

void drawwall(bool textured, unsigned long handle)
{
    // The texture here is the caller's handle, not one of the kinds' textures, and this call takes
    // no part in a run.
    if (textured) starttexture(handle);
    drawface(textured);
    if (textured) glDisable(GL_TEXTURE_2D);
}

}  // namespace Wall
