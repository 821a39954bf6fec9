/*
 * Finds a popup's symbol by its unit, and on reaching frame 2 stops the popup and plays its sound.
 */
#include "exercises/FeedbackPopup.h"

#include "common/SoundSlot.h"
#include "platform/Stage.h"

namespace book {

FeedbackPopup::FeedbackPopup(const Row& row, const std::string& sound_path) : row_(row), sound_path_(sound_path) {
    set_frame_script(2, [this] { on_frame2(); });
}

const char* FeedbackPopup::symbol_for_unit(std::span<const Row> rows, int unit) {
    // If a unit had two rows, the first would win.
    for (const auto& r : rows)
        if (r.unit == unit) return r.symbol;
    return nullptr;
}

void FeedbackPopup::on_frame2() {
    stop();
    SoundSlot(mySound0, myChannel0).play(stage().sound(), sound_path_);
}

}  // namespace book
