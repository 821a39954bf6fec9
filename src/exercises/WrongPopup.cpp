#include "exercises/WrongPopup.h"

#include <array>

#include "common/RowTable.h"
#include "platform/Registry.h"

namespace book {

namespace {
constexpr std::array<WrongPopup::Row, 5> kRows{{
    {"Wrong5a", 5},
    {"Wrong6a", 6},
    {"Wrong7a", 7},
    {"Wrong8a", 8},
    {"Wrong9a", 9},
}};
}  // namespace

std::span<const WrongPopup::Row> WrongPopup::rows() { return kRows; }

const char* WrongPopup::symbol_for(int unit) { return symbol_for_unit(rows(), unit); }

void WrongPopup::bind_all(platform::Registry& registry) { RowTable::bind<WrongPopup>(registry, rows()); }

const std::string& WrongPopup::sound_path() {
    static const std::string path = "AllUn/effect/false.mp3";
    return path;
}

// Frames from 3 on carry no script: the popup rests where it was sent, in silence.
WrongPopup::WrongPopup(const Row& row) : FeedbackPopup(row, sound_path()) {
    set_frame_script(1, [this] { stop(); });
}

}  // namespace book
