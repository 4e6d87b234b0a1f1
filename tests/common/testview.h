// testview.h -- the game's view volume for a heading and pitch, as the drawing sets it up
#pragma once

#include <cmath>

#include "world/visibility.h"

namespace fixture {

// An 800 x 600 view (4:3), the near plane at 0.03 and the far at 90;
// eyeoffset moves the volume sideways as a stereo eye does.
inline Level::viewparams view(double heading, double pitch, double eyeoffset = 0.0)
{
    Level::viewparams v;
    v.sinheading = std::sin(heading * 0.017453292);
    v.cosheading = std::cos(heading * 0.017453292);
    v.sinpitch = std::sin(pitch * 0.017453292);
    v.cospitch = std::cos(pitch * 0.017453292);
    v.left = -0.029 + 0.1 * eyeoffset;
    v.right = 0.029 + 0.1 * eyeoffset;
    v.top = 0.029 * 0.75;
    v.bottom = -v.top;
    v.znear = 0.03;
    v.zfar = 90.0;
    return v;
}

}  // namespace fixture
