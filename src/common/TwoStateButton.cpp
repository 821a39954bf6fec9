/*
 * Sends a button to its idle or lit frame and stops there.
 */
#include "common/TwoStateButton.h"

#include "platform/Clip.h"

namespace book {

void TwoStateButton::idle(platform::Clip& button) { button.stop_at(kIdleFrame); }

void TwoStateButton::lit(platform::Clip& button) { button.stop_at(kLitFrame); }

}  // namespace book
