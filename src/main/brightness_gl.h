// brightness_gl.h -- lifting the picture for dark screens (the Options menu's "Brightness")
#pragma once

namespace Brightness {

// Multiplies the colour already drawn in the whole viewport by 1 + 0.4 x step
// (saturating), with one blended quad. Step 0, "Normal", draws nothing, so
// the picture stays as it was to the pixel.
void apply(int step);

}  // namespace Brightness
