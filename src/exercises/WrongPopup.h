#pragma once

#include <span>
#include <string>

#include "exercises/FeedbackPopup.h"

namespace platform {
class Registry;
}

namespace book {

// The try-again popup of a unit (Wrong5a .. Wrong9a): one class, one row per unit.
// It rests on frame 1 when made; entering frame 2 stops it there and plays the failure
// sound through its own slot (see FeedbackPopup); later frames (the content may have
// some) are silent. The exercise chooses the frame (Exercise::Protocol::wrong_frame).
//
// A family never makes one itself: Exercise::show_wrong_popup makes, places, adds,
// sends and wires it, and Exercise::close_wrong_popup removes it (see Exercise.h).
class WrongPopup : public FeedbackPopup {
public:
    static std::span<const Row> rows();
    // The popup symbol of unit 5..9, or nullptr.
    static const char* symbol_for(int unit);
    static void bind_all(platform::Registry& registry);
    static const std::string& sound_path();  // "AllUn/effect/false.mp3"

    explicit WrongPopup(const Row& row);
};

}  // namespace book
