// objectbounds_test.cpp -- what the renderer knows of each object without drawing it: its reach and the texture coordinate it leaves
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "glrecord.h"
#include "matrix.h"
#include "guards/badguy_gl.h"
#include "objects/fixedobj_gl.h"
#include "objects/freeobj_gl.h"

namespace {

using namespace matrix;

struct measured {
    std::vector<vec> points;  // every vertex given
    bool tex = false;         // a texture coordinate was given
    double s = 0.0, t = 0.0;  // the last one
    double far() const
    {
        double f = 0.0;
        for (const vec& p : points) f = std::max(f, std::hypot(p[0], p[1], p[2]));
        return f;
    }
};

measured measure(const std::function<void()>& draw)
{
    glrec::clear();
    draw();
    measured m;
    for (const glcall& c : glrec::log()) {
        if (c.name == "glVertex3d" || c.name == "glVertex3dv") m.points.push_back({c.args[0], c.args[1], c.args[2]});
        if (c.name == "glTexCoord2d" || c.name == "glTexCoord2dv") m.tex = true, m.s = c.args[0], m.t = c.args[1];
    }
    return m;
}

const unsigned long somehandle = 5;
using modelfn = void (*)(double, bool, bool, unsigned long);
const modelfn freemodels[3] = {Freeobj::drawcharge, Freeobj::drawbribe, Freeobj::drawteleporter};
using partfn = void (*)(bool, bool, unsigned long);
const partfn parts[4] = {Badguy::drawtorso, Badguy::drawupperhead, Badguy::drawarms, Badguy::drawlegs};

// The farthest any point of the four parts lands from the guard's box centre
// when Badguy::render poses it: its recorded matrix calls replayed, the
// parts' own vertices put through them at each list call.
double posedfar(const badguyrec& g, const std::array<measured, 4>& part)
{
    glrec::clear();
    Badguy::render(g, false, false);
    std::vector<mat> stack{identity()};
    double base = -1.0, far = 0.0;
    for (const glcall& c : glrec::log()) {
        if (c.name == "glPushMatrix") stack.push_back(stack.back());
        if (c.name == "glPopMatrix") stack.pop_back();
        if (c.name == "glTranslated") stack.back() = mul(stack.back(), translation(c.args[0], c.args[1], c.args[2]));
        if (c.name == "glRotated") stack.back() = mul(stack.back(), rotation(c.args[0], c.args[1], c.args[2], c.args[3]));
        if (c.name == "glCallList") {
            if (base < 0) base = c.args[0];  // the torso's list comes first
            for (const vec& p : part.at(static_cast<std::size_t>(c.args[0] - base)).points) {
                const vec q = transform(stack.back(), p);
                far = std::max(far, std::hypot(q[0] - g.box.x, q[1] - g.box.y, q[2] - g.box.z));
            }
        }
    }
    return far;
}

TEST(ObjectBounds, NoPointOfAnyModelLiesPastItsReach)
{
    for (bool textured : {false, true}) {
        SCOPED_TRACE(textured ? "textured" : "plain");
        for (int k = 0; k < 3; ++k)
            EXPECT_LE(measure([&] { freemodels[k](1.0, textured, false, somehandle); }).far(), Freeobj::modelreach(k))
                << "free object kind " << k;
        // Bars turned about an axis through their centre keep every distance to it.
        EXPECT_LE(measure([&] { Fixedobj::drawbarsxy(1.0, textured, false, somehandle); }).far(), Fixedobj::modelreach(barsxy));
        EXPECT_LE(measure([&] { Fixedobj::drawstep(1.0, textured, false, somehandle); }).far(), Fixedobj::modelreach(step));
    }
    std::array<measured, 4> part;
    for (int p = 0; p < 4; ++p) part[p] = measure([&] { parts[p](false, false, 0); });
    double far = 0.0;
    badguyrec g;
    g.box = {3.5, 1.499, 7.5, 0.4, 0.499, 0.4};
    for (int i = 0; i < 400; ++i) {
        g.phase = i * 0.0123;  // past a whole cycle of every swing (2 pi / 2.78 = 2.26 s)
        g.heading = i * 37.0;
        far = std::max(far, posedfar(g, part));
    }
    EXPECT_LE(far, Badguy::figurereach);
    EXPECT_GT(far, 0.5) << "the whole figure was measured";
}

// A skipped object must leave the texture coordinate its drawing leaves: the
// last one it gives, exactly (the pixel test compares whole pictures), and none
// when untextured.
TEST(ObjectBounds, SkippedObjectsLeaveTheTextureCoordinateTheirDrawingLeaves)
{
    auto same = [](const measured& drawn, const measured& leave) {
        EXPECT_EQ(drawn.tex, leave.tex);
        EXPECT_EQ(drawn.s, leave.s);
        EXPECT_EQ(drawn.t, leave.t);
    };
    for (bool textured : {false, true})
        for (bool grey : {false, true}) {
            SCOPED_TRACE(std::string(textured ? "textured" : "plain") + (grey ? " grey" : ""));
            const unsigned long h = textured ? somehandle : 0;
            for (int k = 0; k < 3; ++k) {
                SCOPED_TRACE("free object kind " + std::to_string(k));
                same(measure([&] { freemodels[k](1.0, textured, grey, h); }),
                     measure([&] { Freeobj::leaveasdrawn(k, textured); }));
                same(measure([&] { freemodels[k](0.4, textured, grey, h); }),
                     measure([&] { Freeobj::leaveasdrawn(k, textured); }));
            }
            same(measure([&] { Fixedobj::drawbarsxy(1.0, textured, grey, h); }),
                 measure([&] { Fixedobj::leaveasdrawn(barsxz, textured); }));
            same(measure([&] { Fixedobj::drawstep(0.3, textured, grey, h); }),
                 measure([&] { Fixedobj::leaveasdrawn(step, textured); }));
            same(measure([&] {
                     for (partfn p : parts) p(textured, grey, h);
                 }),
                 measure([&] { Badguy::leaveasdrawn(textured); }));
        }
}

}  // namespace
