// frustum.cpp -- testing points and cells against the view volume
#include "world/visibility.h"

namespace Level {

eyepoint toeye(const viewparams& v, double ex, double ey, double ez, double px, double py, double pz)
{
    const double dx = px - ex, dy = py - ey, dz = pz - ez;
    const double x1 = v.cosheading * dx + v.sinheading * dz;
    const double z1 = -v.sinheading * dx + v.cosheading * dz;
    return {x1, v.cospitch * dy - v.sinpitch * z1, v.sinpitch * dy + v.cospitch * z1};
}

namespace {

// Which of the six half-spaces bounding the view volume a point lies outside:
// bit 0 near, 1 far, 2 left, 3 right, 4 bottom, 5 top.
unsigned outside(const viewparams& v, const eyepoint& e)
{
    unsigned bits = 0;
    if (e.z > -v.znear) bits |= 1u;
    if (-e.z > v.zfar) bits |= 2u;
    if (e.x * v.znear + v.left * e.z < 0.0) bits |= 4u;
    if (e.x * v.znear + v.right * e.z > 0.0) bits |= 8u;
    if (e.y * v.znear + v.bottom * e.z < 0.0) bits |= 16u;
    if (e.y * v.znear + v.top * e.z > 0.0) bits |= 32u;
    return bits;
}

}  // namespace

bool checkfrustum(const viewparams& view, double ex, double ey, double ez, double px, double py, double pz)
{
    return outside(view, toeye(view, ex, ey, ez, px, py, pz)) == 0;
}

namespace {

// Whether any part of the box lo..hi can lie inside: false only when all its
// corners lie outside one plane. A hair of margin so that rounding never drops
// a box that touches the view.
bool insidebox(const viewparams& view, double ex, double ey, double ez, const double (&lo)[3], const double (&hi)[3])
{
    constexpr double m = 0.01;
    unsigned all = ~0u;
    for (int corner = 0; corner < 8 && all; ++corner) {
        const double px = (corner & 1) ? hi[0] + m : lo[0] - m;
        const double py = (corner & 2) ? hi[1] + m : lo[1] - m;
        const double pz = (corner & 4) ? hi[2] + m : lo[2] - m;
        all &= outside(view, toeye(view, ex, ey, ez, px, py, pz));
    }
    return all == 0;
}

}  // namespace

bool insidefrustum(const viewparams& view, double ex, double ey, double ez, int x, int y, int z)
{
    const double lo[3] = {double(x), double(y), double(z)};
    const double hi[3] = {x + 1.0, y + 1.0, z + 1.0};
    return insidebox(view, ex, ey, ez, lo, hi);
}

bool insidefrustum(const viewparams& view, double ex, double ey, double ez, int x, int y, int z, int face)
{
    double lo[3] = {double(x), double(y), double(z)};
    double hi[3] = {x + 1.0, y + 1.0, z + 1.0};
    const int axis = face / 2;
    if (face % 2 == 0)
        lo[axis] = hi[axis];   // +x, top, +z: the far side of the cell
    else
        hi[axis] = lo[axis];
    return insidebox(view, ex, ey, ez, lo, hi);
}

bool insidefrustum(const viewparams& view, double ex, double ey, double ez, double px, double py, double pz, double r)
{
    const double lo[3] = {px - r, py - r, pz - r};
    const double hi[3] = {px + r, py + r, pz + r};
    return insidebox(view, ex, ey, ez, lo, hi);
}

}  // namespace Level
