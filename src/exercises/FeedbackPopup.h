#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/Clip.h"
#include "platform/SoundService.h"

namespace book {

// What the well-done and the try-again popups share: one row per unit, their own sound
// slot, and frame 2, which stops the popup there and plays its sound through that slot.
// The popup stops no other sound, and closing it does not stop its own.
class FeedbackPopup : public platform::Clip {
public:
    struct Row {
        const char* symbol;
        int unit;
    };

    const Row& row() const { return row_; }

    // The popup's own sound slot.
    std::shared_ptr<platform::Sound> mySound0;
    std::optional<platform::Channel> myChannel0;

protected:
    // `sound_path` must outlive the popup (each class keeps its path in a static).
    FeedbackPopup(const Row& row, const std::string& sound_path);

    // The symbol of `unit`'s row in `rows`, or nullptr.
    static const char* symbol_for_unit(std::span<const Row> rows, int unit);

private:
    void on_frame2();

    const Row& row_;
    const std::string& sound_path_;
};

}  // namespace book
