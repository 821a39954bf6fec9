#pragma once

#include <span>
#include <string>

#include "exercises/FeedbackPopup.h"

namespace platform {
class Registry;
}

namespace book {

// The well-done popup of a unit (Good5a .. Good9a): one class, one row per unit.
// A new popup plays from frame 1 into frame 2, stops there and plays the success sound
// through its own slot (see FeedbackPopup).
//
// A family never makes one itself: Exercise::show_good_popup makes, places, adds and
// wires it, and Exercise::close_good_popup removes it (see Exercise.h).
class GoodPopup : public FeedbackPopup {
public:
    static std::span<const Row> rows();
    // The popup symbol of unit 5..9, or nullptr.
    static const char* symbol_for(int unit);
    static void bind_all(platform::Registry& registry);
    static const std::string& sound_path();  // "AllUn/effect/true.mp3"

    explicit GoodPopup(const Row& row);
};

}  // namespace book
