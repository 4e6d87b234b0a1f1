// occlusion.cpp -- the coarse depth buffer: faces drawn in conservatively, boxes tested against it
#include "world/occlusion.h"

#include <algorithm>
#include <cmath>  // floor, ceil, abs
#include <limits>

namespace Occlusion {

namespace {

constexpr float none = std::numeric_limits<float>::infinity();

// A point projected: texel coordinates (u right, v up) and its eye depth.
struct projected {
    double u, v, depth;
};

// False when the point reaches the near plane (or lies behind the eye).
bool project(const bufferrec& b, double px, double py, double pz, projected& out)
{
    const Level::eyepoint e = Level::toeye(b.view, b.ex, b.ey, b.ez, px, py, pz);
    const double d = -e.z;
    if (!(d > b.view.znear)) return false;
    const Level::viewparams& v = b.view;
    // glFrustum's mapping to normalized device coordinates, then to texels.
    const double nx = (2.0 * v.znear * e.x / d - (v.right + v.left)) / (v.right - v.left);
    const double ny = (2.0 * v.znear * e.y / d - (v.top + v.bottom)) / (v.top - v.bottom);
    out = {(nx + 1.0) * 0.5 * b.width, (ny + 1.0) * 0.5 * b.height, d};
    return true;
}

// How much nearer an occluder must be than a box: more than the depth
// buffer's steps and the rounding of the two drawings' transforms, so that
// exactly equal depths (a box against a face of its own) never hide.
inline double slack(double d) { return 1e-3 * (1.0 + d); }

}  // namespace

void start(bufferrec& b, const Level::viewparams& view, double ex, double ey, double ez, int pixelwidth,
           int pixelheight)
{
    b.view = view;
    b.ex = ex;
    b.ey = ey;
    b.ez = ez;
    b.mu = static_cast<double>(b.width) / std::max(pixelwidth, 1);
    b.mv = static_cast<double>(b.height) / std::max(pixelheight, 1);
    b.depth.assign(static_cast<std::size_t>(b.width) * b.height, none);
    b.below.resize(static_cast<std::size_t>(b.width) + 1);
    b.above.resize(b.below.size());
}

void addface(bufferrec& b, const double (&corners)[4][3])
{
    if (b.depth.empty()) return;
    projected p[4];
    double far = 0.0;
    for (int i = 0; i < 4; ++i) {
        if (!project(b, corners[i][0], corners[i][1], corners[i][2], p[i])) return;
        far = std::max(far, p[i].depth);
    }
    // Edge functions a u + b v + c, positive inside whichever way round the
    // quad turns on screen.
    double area = 0.0;
    for (int i = 0; i < 4; ++i) {
        const projected &s = p[i], &t = p[(i + 1) % 4];
        area += s.u * t.v - t.u * s.v;
    }
    if (std::abs(area) < 1e-9) return;   // edge-on: covers no texel
    const double turn = area > 0.0 ? 1.0 : -1.0;
    double ea[4], eb[4], ec[4];
    for (int i = 0; i < 4; ++i) {
        const projected &s = p[i], &t = p[(i + 1) % 4];
        ea[i] = turn * (s.v - t.v);
        eb[i] = turn * (t.u - s.u);
        ec[i] = -(ea[i] * s.u + eb[i] * s.v);
        // A texel corner counts as inside only with a pixel to spare every
        // way: the rounding of where the drawn face's edges fall.
        ec[i] -= std::abs(ea[i]) * b.mu + std::abs(eb[i]) * b.mv;
    }
    double umin = p[0].u, umax = p[0].u, vmin = p[0].v, vmax = p[0].v;
    for (const projected& q : p) {
        umin = std::min(umin, q.u), umax = std::max(umax, q.u);
        vmin = std::min(vmin, q.v), vmax = std::max(vmax, q.v);
    }
    // Texel corners (grid points) the quad may hold; a texel is covered when
    // all four of its corners are inside.
    const int i0 = static_cast<int>(std::max(std::ceil(umin), 0.0));
    const int i1 = static_cast<int>(std::min(std::floor(umax), static_cast<double>(b.width)));
    const int j0 = static_cast<int>(std::max(std::ceil(vmin), 0.0));
    const int j1 = static_cast<int>(std::min(std::floor(vmax), static_cast<double>(b.height)));
    if (i1 - i0 < 1 || j1 - j0 < 1) return;
    auto inside = [&](int i, int j) {
        for (int k = 0; k < 4; ++k)
            if (ea[k] * i + eb[k] * j + ec[k] < 0.0) return false;
        return true;
    };
    const float fd = static_cast<float>(far);
    std::vector<char>& below = b.below;
    std::vector<char>& above = b.above;
    for (int i = i0; i <= i1; ++i) below[static_cast<std::size_t>(i - i0)] = inside(i, j0);
    for (int j = j0; j < j1; ++j) {
        for (int i = i0; i <= i1; ++i) above[static_cast<std::size_t>(i - i0)] = inside(i, j + 1);
        float* row = b.depth.data() + static_cast<std::size_t>(j) * b.width;
        for (int i = i0; i < i1; ++i) {
            const std::size_t k = static_cast<std::size_t>(i - i0);
            // The float holding the depth is rounded up, never nearer.
            if (below[k] && below[k + 1] && above[k] && above[k + 1])
                row[i] = std::min(row[i], std::nextafter(fd, none));
        }
        below.swap(above);
    }
}

void addcellface(bufferrec& b, int x, int y, int z, int face)
{
    const int axis = face / 2;
    const int s = (axis + 1) % 3, t = (axis + 2) % 3;
    const double at[3] = {double(x), double(y), double(z)};
    double c[4][3];
    for (int k = 0; k < 4; ++k) {
        c[k][axis] = at[axis] + (face % 2 == 0 ? 1.0 : 0.0);
        c[k][s] = at[s] + ((k == 1 || k == 2) ? 1.0 : 0.0);
        c[k][t] = at[t] + (k >= 2 ? 1.0 : 0.0);
    }
    addface(b, c);
}

bool hidden(const bufferrec& b, const double (&lo)[3], const double (&hi)[3])
{
    if (b.depth.empty()) return false;
    double umin = 0.0, umax = 0.0, vmin = 0.0, vmax = 0.0, near = 0.0;
    for (int corner = 0; corner < 8; ++corner) {
        projected p{};
        if (!project(b, (corner & 1) ? hi[0] : lo[0], (corner & 2) ? hi[1] : lo[1], (corner & 4) ? hi[2] : lo[2], p))
            return false;
        if (corner == 0) {
            umin = umax = p.u, vmin = vmax = p.v, near = p.depth;
        } else {
            umin = std::min(umin, p.u), umax = std::max(umax, p.u);
            vmin = std::min(vmin, p.v), vmax = std::max(vmax, p.v);
            near = std::min(near, p.depth);
        }
    }
    // Every texel the rectangle touches, a pixel more on every side.
    const int i0 = static_cast<int>(std::max(std::floor(umin - b.mu), 0.0));
    const int i1 = static_cast<int>(std::min(std::ceil(umax + b.mu), static_cast<double>(b.width)));
    const int j0 = static_cast<int>(std::max(std::floor(vmin - b.mv), 0.0));
    const int j1 = static_cast<int>(std::min(std::ceil(vmax + b.mv), static_cast<double>(b.height)));
    if (i0 >= i1 || j0 >= j1) return false;   // off the view: the view volume's test decides
    for (int j = j0; j < j1; ++j) {
        const float* row = b.depth.data() + static_cast<std::size_t>(j) * b.width;
        for (int i = i0; i < i1; ++i)
            if (!(near > row[i] + slack(row[i]))) return false;
    }
    return true;
}

}  // namespace Occlusion
