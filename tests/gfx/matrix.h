// matrix.h -- 4 x 4 matrices for gfx tests that replay the recorded matrix calls
#pragma once

#include <array>
#include <cmath>
#include <numbers>

namespace matrix {

using vec = std::array<double, 3>;
using mat = std::array<double, 16>;  // row-major

inline mat identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

inline mat mul(const mat& a, const mat& b)
{
    mat m{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k) m[r * 4 + c] += a[r * 4 + k] * b[k * 4 + c];
    return m;
}

// As glRotated: degrees about the axis (x, y, z), which need not be of unit length.
inline mat rotation(double degrees, double x, double y, double z)
{
    const double len = std::sqrt(x * x + y * y + z * z);
    x /= len, y /= len, z /= len;
    const double a = degrees * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a), t = 1 - c;
    return {c + x * x * t,     x * y * t - z * s, x * z * t + y * s, 0,
            y * x * t + z * s, c + y * y * t,     y * z * t - x * s, 0,
            z * x * t - y * s, z * y * t + x * s, c + z * z * t,     0,
            0,                 0,                 0,                 1};
}

inline mat translation(double x, double y, double z) { return {1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z, 0, 0, 0, 1}; }

// The point p put through m.
inline vec transform(const mat& m, const vec& p)
{
    vec out{};
    for (int r = 0; r < 3; ++r) out[r] = m[r * 4] * p[0] + m[r * 4 + 1] * p[1] + m[r * 4 + 2] * p[2] + m[r * 4 + 3];
    return out;
}

}  // namespace matrix
