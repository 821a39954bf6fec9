#pragma once

#include "platform/Clip.h"

namespace book {

// An arrow that can be switched off: dimmed it shows no hand cursor, lets the pointer
// pass and is drawn darker; enabled it is a normal control in its own colours. The
// colour comes from the owner's own adjustment, as its set_brightness returns it:
//   DimmedControl::dim(arrow, set_brightness(DimmedControl::kDimBrightness));
//   DimmedControl::enable(arrow, set_brightness(0));
class DimmedControl {
public:
    static constexpr double kDimBrightness = -0.3;

    static void dim(platform::Clip& control, const platform::ColourAdjust& colour);
    static void enable(platform::Clip& control, const platform::ColourAdjust& colour);
};

}  // namespace book
