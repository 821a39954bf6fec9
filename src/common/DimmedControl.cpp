/*
 * Switches a control's hand cursor, pointer input and colour together, so that its look and
 * whether it reacts change in one call.
 */
#include "common/DimmedControl.h"

namespace book {

void DimmedControl::dim(platform::Clip& control, const platform::ColourAdjust& colour) {
    control.set_hand_cursor(false);
    control.set_pointer_input(false);
    control.set_colour_adjust(colour);
}

void DimmedControl::enable(platform::Clip& control, const platform::ColourAdjust& colour) {
    control.set_hand_cursor(true);
    control.set_pointer_input(true);
    control.set_colour_adjust(colour);
}

}  // namespace book
