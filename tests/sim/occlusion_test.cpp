// occlusion_test.cpp -- the coarse depth buffer hides only what no ray from the eye can reach
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "world/occlusion.h"
#include "testview.h"

namespace {

using fixture::view;

bool cellhidden(const Occlusion::bufferrec& b, int x, int y, int z)
{
    const double lo[3] = {double(x), double(y), double(z)}, hi[3] = {x + 1.0, y + 1.0, z + 1.0};
    return Occlusion::hidden(b, lo, hi);
}

// A wall of cells x0..x1 by y0..y1 whose +z faces (the plane z + 1) face an
// eye looking along -z from beyond them.
void wall(Occlusion::bufferrec& b, int x0, int x1, int y0, int y1, int z)
{
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) Occlusion::addcellface(b, x, y, z, 4);
}

TEST(Occlusion, AWallHidesWhatIsWhollyBehindItAndNothingElse)
{
    Occlusion::bufferrec b;
    // Heading 0, pitch 0 looks along -z; the wall's plane is z = 6, 4.5 ahead.
    Occlusion::start(b, view(0.0, 0.0), 5.5, 5.5, 10.5, 760, 570);
    EXPECT_FALSE(cellhidden(b, 5, 5, 2));   // nothing drawn yet hides nothing
    wall(b, 0, 10, 0, 10, 5);
    struct {
        int x, y, z;
        bool hidden;
        const char* what;
    } cases[] = {
        {5, 5, 2, true, "straight behind"},
        {3, 7, 0, true, "behind, off the centre"},
        {5, 5, 4, true, "right behind the wall's own cell"},
        {5, 5, 5, false, "the wall's own cell: its face at exactly the wall's depth"},
        {5, 5, 7, false, "in front"},
        {10, 5, -5, false, "behind, but seen past the wall's edge"},
        {5, 13, 4, false, "behind, but seen over the wall's top"},
    };
    for (const auto& c : cases) EXPECT_EQ(cellhidden(b, c.x, c.y, c.z), c.hidden) << c.what;
    // Small boxes about 7.5 ahead by the wall's edge at x = 11, now just to the
    // right of the eye: one seen past it by a fraction of a texel, one within it.
    Occlusion::start(b, view(0.0, 0.0), 10.5, 5.5, 10.5, 760, 570);
    wall(b, 0, 10, 0, 10, 5);
    const double pastlo[3] = {11.36, 5.0, 2.9}, pasthi[3] = {11.40, 5.5, 3.1};
    EXPECT_FALSE(Occlusion::hidden(b, pastlo, pasthi)) << "seen past the edge by less than a texel";
    const double withinlo[3] = {10.6, 5.0, 2.9}, withinhi[3] = {10.8, 5.5, 3.1};
    EXPECT_TRUE(Occlusion::hidden(b, withinlo, withinhi)) << "just within the edge";
}

TEST(Occlusion, AFaceTouchingTheNearPlaneHidesNothingNorIsABoxThereHidden)
{
    Occlusion::bufferrec b;
    // The wall's plane 0.02 ahead: nearer than the near plane, clipped away when drawn.
    Occlusion::start(b, view(0.0, 0.0), 5.5, 5.5, 6.02, 760, 570);
    wall(b, 0, 10, 0, 10, 5);
    EXPECT_FALSE(cellhidden(b, 5, 5, 2));
    // A wall farther off hides a box behind it, but never one that reaches the near plane.
    Occlusion::start(b, view(0.0, 0.0), 5.5, 5.5, 9.5, 760, 570);
    wall(b, 0, 10, 0, 10, 5);
    const double far[3][2] = {{5.0, 5.2}, {5.0, 5.2}, {1.0, 1.2}};
    const double reaching[3][2] = {{5.0, 5.2}, {5.0, 5.2}, {1.0, 9.49}};
    const double lo[3] = {far[0][0], far[1][0], far[2][0]}, hi[3] = {far[0][1], far[1][1], far[2][1]};
    EXPECT_TRUE(Occlusion::hidden(b, lo, hi));
    const double rlo[3] = {reaching[0][0], reaching[1][0], reaching[2][0]};
    const double rhi[3] = {reaching[0][1], reaching[1][1], reaching[2][1]};
    EXPECT_FALSE(Occlusion::hidden(b, rlo, rhi));
}

// The face from cell (x, y, z), index f: its plane along axis f / 2 and its square.
struct face {
    int axis;
    double plane, lo[3];
};

face faceof(int x, int y, int z, int f)
{
    face r{f / 2, 0.0, {double(x), double(y), double(z)}};
    r.plane = r.lo[r.axis] + (f % 2 == 0 ? 1.0 : 0.0);
    return r;
}

// Whether the segment from the eye to p passes through a face before reaching p.
bool blocked(const std::vector<face>& faces, const double (&e)[3], const double (&p)[3])
{
    for (const face& f : faces) {
        const int a = f.axis;
        const double den = p[a] - e[a];
        if (den == 0.0) continue;
        const double t = (f.plane - e[a]) / den;
        if (!(t > 0.0 && t < 1.0)) continue;
        bool in = true;
        for (int k = 0; k < 3 && in; ++k) {
            if (k == a) continue;
            const double q = e[k] + t * (p[k] - e[k]);
            in = q >= f.lo[k] && q <= f.lo[k] + 1.0;
        }
        if (in) return true;
    }
    return false;
}

// Over random scenes of faces, eyes (stereo too) and boxes: every point of a
// hidden box that lies in the view is behind one of the faces added.
TEST(Occlusion, AHiddenBoxHasNoPointInTheViewThatAFaceDoesNotCover)
{
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::uniform_int_distribution<int> cell(0, 11);
    int hiddenboxes = 0, shown = 0;
    for (int scene = 0; scene < 150; ++scene) {
        const double offsets[3] = {0.0, 0.03, -0.03};
        const Level::viewparams v = view(360.0 * u(gen), 100.0 * u(gen) - 50.0, offsets[scene % 3]);
        const double e[3] = {2.0 + 8.0 * u(gen), 2.0 + 8.0 * u(gen), 2.0 + 8.0 * u(gen)};
        Occlusion::bufferrec b;
        Occlusion::start(b, v, e[0], e[1], e[2], 760, 570);
        std::vector<face> faces;
        for (int n = 0; n < 60; ++n) {
            const int x = cell(gen), y = cell(gen), z = cell(gen), f = static_cast<int>(6 * u(gen));
            Occlusion::addcellface(b, x, y, z, f);
            faces.push_back(faceof(x, y, z, f));
        }
        for (int n = 0; n < 300; ++n) {
            // Cells, smaller boxes and specks (which fit within a texel by an edge).
            const double size = n % 3 == 0 ? 1.0 : n % 3 == 1 ? 0.6 * u(gen) : 0.02;
            double lo[3], hi[3];
            for (int k = 0; k < 3; ++k) {
                lo[k] = 12.0 * u(gen) - 0.5;
                hi[k] = lo[k] + size;
            }
            if (!Occlusion::hidden(b, lo, hi)) continue;
            ++hiddenboxes;
            const int steps = size < 0.1 ? 2 : 12;
            for (int i = 0; i <= steps; ++i)
                for (int j = 0; j <= steps; ++j)
                    for (int k = 0; k <= steps; ++k) {
                        const double p[3] = {lo[0] + (hi[0] - lo[0]) * i / steps, lo[1] + (hi[1] - lo[1]) * j / steps,
                                             lo[2] + (hi[2] - lo[2]) * k / steps};
                        if (!Level::checkfrustum(v, e[0], e[1], e[2], p[0], p[1], p[2])) continue;
                        if (!blocked(faces, e, p)) {
                            ++shown;
                            ADD_FAILURE() << "scene " << scene << ": point " << p[0] << " " << p[1] << " " << p[2]
                                          << " of a hidden box is in plain view";
                            i = j = k = steps + 1;
                        }
                    }
        }
    }
    EXPECT_EQ(shown, 0);
    EXPECT_GT(hiddenboxes, 20);    // the scenes do hide things
}

}  // namespace
