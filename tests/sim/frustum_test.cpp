// frustum_test.cpp -- points and cells against the view volume
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "world/visibility.h"
#include "testview.h"

namespace {

using fixture::view;

TEST(Frustum, CellsAheadAreInsideThoseBehindAndBeyondAreNot)
{
    const Level::viewparams v = view(90.0, 0.0);  // looking along +x
    const double ex = 1.5, ey = 1.52, ez = 1.5;
    EXPECT_TRUE(Level::insidefrustum(v, ex, ey, ez, 5, 1, 1));
    EXPECT_TRUE(Level::insidefrustum(v, ex, ey, ez, 1, 1, 1));   // the eye's own cell
    EXPECT_TRUE(Level::insidefrustum(v, ex, ey, ez, 2, 2, 2));   // diagonal, touching the view
    EXPECT_FALSE(Level::insidefrustum(v, ex, ey, ez, 0, 1, 1));  // behind
    EXPECT_FALSE(Level::insidefrustum(v, ex, ey, ez, 1, 1, 9));  // far to the side
    EXPECT_FALSE(Level::insidefrustum(v, ex, ey, ez, 95, 1, 1)); // beyond the far plane
    EXPECT_TRUE(Level::checkfrustum(v, ex, ey, ez, 3.0, 1.52, 1.5));
    EXPECT_FALSE(Level::checkfrustum(v, ex, ey, ez, 0.5, 1.52, 1.5));
    // Looking down (positive pitch) brings the floor under the eye into view.
    EXPECT_FALSE(Level::insidefrustum(view(90.0, 0.0), ex, ey, ez, 1, -2, 1));
    EXPECT_TRUE(Level::insidefrustum(view(90.0, 55.0), ex, ey, ez, 1, -2, 1));
}

// A refused cell or face never holds a point of the view volume, over random views.
TEST(Frustum, ARefusedCellHasNoPointInTheView)
{
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    int refused = 0, kept = 0, refusedfaces = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        const double stereo[3] = {0.0, 0.03, -0.03};
        const Level::viewparams v = view(720.0 * u(gen) - 360.0, 110.0 * u(gen) - 55.0, stereo[trial % 3]);
        const double ex = 10 * u(gen), ey = 10 * u(gen), ez = 10 * u(gen);
        const int x = static_cast<int>(20 * u(gen)) - 5, y = static_cast<int>(20 * u(gen)) - 5,
                  z = static_cast<int>(20 * u(gen)) - 5;
        const bool inside = Level::insidefrustum(v, ex, ey, ez, x, y, z);
        (inside ? kept : refused)++;
        // Faces alike: a refused face holds no point of the view; a refused cell no face.
        for (int face = 0; face < 6; ++face) {
            if (Level::insidefrustum(v, ex, ey, ez, x, y, z, face)) {
                ASSERT_TRUE(inside) << "trial " << trial << " face " << face;
                continue;
            }
            ++refusedfaces;
            const int axis = face / 2;
            for (int i = 0; i <= 4; ++i)
                for (int j = 0; j <= 4; ++j) {
                    double p[3] = {double(x), double(y), double(z)};
                    p[axis] += face % 2 == 0 ? 1.0 : 0.0;
                    p[(axis + 1) % 3] += i / 4.0;
                    p[(axis + 2) % 3] += j / 4.0;
                    ASSERT_FALSE(Level::checkfrustum(v, ex, ey, ez, p[0], p[1], p[2]))
                        << "trial " << trial << " face " << face;
                }
        }
        if (inside) continue;
        for (int i = 0; i <= 4; ++i)
            for (int j = 0; j <= 4; ++j)
                for (int k = 0; k <= 4; ++k)
                    ASSERT_FALSE(Level::checkfrustum(v, ex, ey, ez, x + i / 4.0, y + j / 4.0, z + k / 4.0))
                        << "trial " << trial;
    }
    EXPECT_GT(refused, 1000);
    EXPECT_GT(kept, 100);
    EXPECT_GT(refusedfaces, 6 * refused + 100);   // some faces of kept cells go too
}

}  // namespace
