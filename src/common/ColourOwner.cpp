/*
 * Stores the brightness in the kept adjustment and returns a copy.
 */
#include "common/ColourOwner.h"

namespace book {

platform::ColourAdjust ColourOwner::set_brightness(double v) {
    color.brightness = v;
    return color;
}

}  // namespace book
