#include "exercises/GoodPopup.h"

#include <array>

#include "common/RowTable.h"
#include "platform/Registry.h"

namespace book {

namespace {
constexpr std::array<GoodPopup::Row, 5> kRows{{
    {"Good5a", 5},
    {"Good6a", 6},
    {"Good7a", 7},
    {"Good8a", 8},
    {"Good9a", 9},
}};
}  // namespace

std::span<const GoodPopup::Row> GoodPopup::rows() { return kRows; }

const char* GoodPopup::symbol_for(int unit) { return symbol_for_unit(rows(), unit); }

void GoodPopup::bind_all(platform::Registry& registry) { RowTable::bind<GoodPopup>(registry, rows()); }

const std::string& GoodPopup::sound_path() {
    static const std::string path = "AllUn/effect/true.mp3";
    return path;
}

// Frame 1 has no script: a new popup shows it for one displayed frame and plays on.
GoodPopup::GoodPopup(const Row& row) : FeedbackPopup(row, sound_path()) {}

}  // namespace book
