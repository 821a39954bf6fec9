#include "common/TwoStateButton.h"

#include "platform/Clip.h"

namespace book {

void TwoStateButton::idle(platform::Clip& button) { button.stop_at(kIdleFrame); }

void TwoStateButton::lit(platform::Clip& button) { button.stop_at(kLitFrame); }

bool TwoStateButton::is_lit(const platform::Clip& button) { return button.current_frame() == kLitFrame; }

}  // namespace book
