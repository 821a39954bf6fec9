#pragma once

#include <string>

#include "platform/Clip.h"

namespace book {

// An exercise control (checkBtn, againBtn, an item) that is switched on and off by its
// exercise. Armed: the owner's handler is attached to its event and the hand cursor is
// on; disarmed: the handler is detached and the hand cursor is off. Arming twice adds
// nothing, so one click never runs a handler twice.
//
// Input::Switch also turns the control's pointer input on when arming and off when
// disarming (multi-select, choice rows); Input::Leave leaves it alone (drag families).
//   ArmedControl::arm(*check, *this, "checkWords", [this](auto& e) { checkWords(e); });
//   ArmedControl::disarm(*check, *this, "checkWords");
class ArmedControl {
public:
    enum class Input { Leave, Switch };

    static void arm(platform::Clip& control, const platform::Clip& owner, const std::string& handler_name,
                    platform::Handler handler, Input input = Input::Leave,
                    platform::EventType event = platform::EventType::Click);
    static void disarm(platform::Clip& control, const platform::Clip& owner, const std::string& handler_name,
                       Input input = Input::Leave, platform::EventType event = platform::EventType::Click);
    static bool armed(const platform::Clip& control, const platform::Clip& owner, const std::string& handler_name,
                      platform::EventType event = platform::EventType::Click);
};

}  // namespace book
