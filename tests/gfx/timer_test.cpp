// timer_test.cpp -- the timer's drawing: in the view's bottom left corner, its letters on its backing, every figure drawn
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "glrecord.h"
#include "main/timer_gl.h"
#include "render/letters.h"

namespace {

TEST(Timer, InTheBottomLeftCornerOfTheViewOnItsBacking)
{
    // Each width sets h = w * 3 / 4 and b = w / 20, so w = 800 gives h = 600 and b = 40.
    for (int w : {320, 800, 1600}) {
        const int h = w * 3 / 4, b = w / 20;
        glrec::clear();
        Timer::render("12:34.56", w, h, b);
        double rect[4] = {0, 0, 0, 0};
        // The extremes start past any coordinate, so the first vertex sets all four bounds.
        double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
        int vertices = 0;
        std::vector<double> viewport;
        for (const glcall& c : glrec::log()) {
            if (c.name == "glViewport") viewport = c.args;
            // Only the last glRectd's corners (x1, y1, x2, y2) are kept as the backing.
            if (c.name == "glRectd") std::copy(c.args.begin(), c.args.begin() + 4, rect);
            if (c.name == "glVertex2d") {
                ++vertices;
                left = std::min(left, c.args[0]), right = std::max(right, c.args[0]);
                bottom = std::min(bottom, c.args[1]), top = std::max(top, c.args[1]);
            }
        }
        // glViewport takes x, y, width, height, so for w = 800 this expects {0, 40, 760, 560}.
        EXPECT_EQ(viewport, (std::vector<double>{0, double(b), double(w - b), double(h - b)})) << w;
        EXPECT_GT(vertices, 0);
        // Letters are drawn as quads, so the vertex total must be a multiple of four.
        EXPECT_EQ(vertices % 4, 0) << "quads";
        // The letters within the backing, which lies in the lower left eighth of the view.
        EXPECT_GE(left, rect[0]);
        EXPECT_LE(right, rect[2]);
        EXPECT_GE(bottom, rect[1]);
        EXPECT_LE(top, rect[3]);
        EXPECT_GT(rect[0], 0.0);
        EXPECT_GT(rect[1], 0.0);
        // For w = 800 the backing must end right of x 380 and below y 70.
        EXPECT_LT(rect[2], (w - b) / 2.0) << w;
        EXPECT_LT(rect[3], (h - b) / 8.0) << w;
    }
    glrec::clear();
    // An empty string must not even set the viewport.
    Timer::render("", 800, 600, 40);
    EXPECT_TRUE(glrec::log().empty()) << "nothing to show, nothing drawn";
}

TEST(Timer, EveryFigureAndTheMarksHaveStrokes)
{
    // These are all the characters a time like "12:34.56" can contain.
    for (char c : std::string("0123456789:.")) EXPECT_FALSE(Letters::glyph(c).strokes.empty()) << c;
}

}  // namespace
