// captions_test.cpp -- the captions' drawing: within the 3D view above the charge bar,
// the newest line at the bottom, letters scaling with the drawing area, long lines kept in
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "glrecord.h"
#include "render/letters.h"
#include "sound/captions_gl.h"

namespace {

// The extent of what was drawn, in the orthographic range's units (the view's pixels),
// the backings (glRectd) and the letters (quads) apart.
struct extent {
    double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
    void add(double x, double y)
    {
        left = std::min(left, x), right = std::max(right, x);
        bottom = std::min(bottom, y), top = std::max(top, y);
    }
};

struct drawn {
    std::vector<double> viewport, ortho;
    std::vector<extent> backings, letters;  // one per line, in the order drawn
};

drawn draw(const std::vector<Captions::linerec>& lines, int w, int h)
{
    glrec::clear();
    Captions::render(lines, w, h, w / 20);
    drawn d;
    for (const glcall& c : glrec::log()) {
        if (c.name == "glViewport") d.viewport = c.args;
        if (c.name == "glOrtho") d.ortho = c.args;
        if (c.name == "glRectd") {
            d.backings.emplace_back();
            d.backings.back().add(c.args[0], c.args[1]);
            d.backings.back().add(c.args[2], c.args[3]);
        }
        if (c.name == "glBegin") d.letters.emplace_back();
        if (c.name == "glVertex2d") d.letters.back().add(c.args[0], c.args[1]);
    }
    return d;
}

TEST(Captions, DrawnWithinTheViewNewestAtTheBottom)
{
    const std::vector<Captions::linerec> four = {
        {"[guard, left, through a wall]", 1.0}, {"[shot]", 1.0}, {"[charge]", 0.5}, {"[footsteps]", 1.0}};
    for (int w : {320, 800, 1600}) {
        const int h = w * 3 / 4, b = w / 20;
        const drawn d = draw(four, w, h);
        // The 3D view: the area but the right strip and the bottom strip (the charge bar).
        EXPECT_EQ(d.viewport, (std::vector<double>{0, double(b), double(w - b), double(h - b)})) << w;
        ASSERT_EQ(d.ortho.size(), 6u);
        EXPECT_EQ(d.ortho[1], w - b);
        EXPECT_EQ(d.ortho[3], h - b);
        ASSERT_EQ(d.backings.size(), 4u);
        ASSERT_EQ(d.letters.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            const extent& k = d.backings[i];
            EXPECT_GT(k.left, 0.0) << w;
            EXPECT_LT(k.right, w - b) << w;
            EXPECT_GT(k.bottom, 0.0) << w << ": above the view's bottom edge, so above the bar";
            EXPECT_LT(k.top, (h - b) / 2.0) << w << ": near the bottom edge";
            const extent& l = d.letters[i];
            EXPECT_TRUE(l.left > k.left && l.right < k.right && l.bottom > k.bottom && l.top < k.top)
                << w << ": the letters on their backing";
            // Centred across the view.
            EXPECT_NEAR((k.left + k.right) / 2.0, (w - b) / 2.0, 1e-6);
        }
        // Drawn from the newest (the last line) up; backings apart, not overlapping.
        for (std::size_t i = 1; i < 4; ++i) EXPECT_GE(d.backings[i].bottom, d.backings[i - 1].top) << w;
        const double wide = d.letters[0].right - d.letters[0].left;
        EXPECT_GT(wide, d.letters[1].right - d.letters[1].left)
            << "the newest, \"[footsteps]\", is wider than \"[charge]\"";
    }
    // The letters grow with the drawing area: twice the width, twice the height.
    const drawn small = draw({{"[shot]", 1.0}}, 800, 600), big = draw({{"[shot]", 1.0}}, 1600, 1200);
    EXPECT_NEAR(big.letters[0].top - big.letters[0].bottom,
                2.0 * (small.letters[0].top - small.letters[0].bottom), 1e-6);
    EXPECT_GE(small.letters[0].top - small.letters[0].bottom, 16.0) << "legible at 800 x 600";
}

TEST(Captions, ALongLineShrinksToTheView)
{
    const std::string text = "[matter swings back, behind, near, through walls, matter swings back]";
    const drawn d = draw({{text, 1.0}}, 320, 240);
    ASSERT_EQ(d.backings.size(), 1u);
    EXPECT_GE(d.backings[0].left, -1e-9);
    EXPECT_LE(d.backings[0].right, 320 - 16 + 1e-9);
    EXPECT_GT(d.letters[0].right - d.letters[0].left, 0.9 * (320 - 16 - 2 * 1.2 * 16 / 16.0) - 1.0)
        << "as wide as the view allows";
}

TEST(Captions, FadingAndNothing)
{
    // The fading line's letters and backing drawn at its alpha; no lines, no drawing at all.
    draw({{"[shot]", 0.25}}, 800, 600);
    const std::vector<glcall> colours = glrec::calls("glColor4d");
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0].args, (std::vector<double>{0, 0, 0, 0.65 * 0.25})) << "a dark backing";
    EXPECT_EQ(colours[1].args, (std::vector<double>{1, 1, 1, 0.25})) << "white letters";
    glrec::clear();
    Captions::render({}, 800, 600, 40);
    EXPECT_TRUE(glrec::log().empty());
}

TEST(Letters, EveryCaptionCharacterHasStrokes)
{
    for (char c : std::string("abcdefghijklmnopqrstuvwxyz[],.-")) {
        EXPECT_FALSE(Letters::glyph(c).strokes.empty()) << c;
        for (const auto& line : Letters::glyph(c).strokes)
            for (const Letters::pointrec& p : line) {
                EXPECT_GE(p.y, Letters::bottom) << c;
                EXPECT_LE(p.y, Letters::top) << c;
                EXPECT_GE(p.x, 0.0) << c;
                EXPECT_LT(p.x, Letters::glyph(c).advance) << c << ": within its own advance";
            }
    }
    EXPECT_TRUE(Letters::glyph(' ').strokes.empty());
    EXPECT_TRUE(Letters::glyph('\x80').strokes.empty()) << "beyond ASCII: blank";
    EXPECT_EQ(Letters::width(""), 0.0);
    EXPECT_GT(Letters::width("mw"), Letters::width("il"));
}

}  // namespace
