// degrees.h -- an angle in degrees brought within one turn before it is drawn
#pragma once

#include <cmath>  // fmod

namespace Degrees {

// The same direction as a, within (-360, 360). fmod is exact in double; GL
// turns by a float, whose steps are 65536 degrees wide at 1e12 degrees, so an
// angle must be brought down before it is handed over, and whatever else
// follows the same direction (the culling, the stereo eyes) takes this one.
inline double withinturn(double a) { return std::fmod(a, 360.0); }

}  // namespace Degrees
