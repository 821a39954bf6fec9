#include "exercises/GoodPopup.h"

#include <array>

#include "common/RowTable.h"
#include "common/SoundSlot.h"
#include "platform/Registry.h"
#include "platform/Stage.h"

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

const char* GoodPopup::symbol_for(int unit) {
    for (const auto& r : kRows)
        if (r.unit == unit) return r.symbol;
    return nullptr;
}

void GoodPopup::bind_all(platform::Registry& registry) {
    RowTable::bind<GoodPopup>(registry, rows());
}

const std::string& GoodPopup::sound_path() {
    static const std::string path = "AllUn/effect/true.mp3";
    return path;
}

// Frame 1 has no script: a new popup shows it for one displayed frame and plays on.
GoodPopup::GoodPopup(const Row& row) : row_(row) {
    set_frame_script(2, [this] { on_frame2(); });
}

void GoodPopup::on_frame2() {
    stop();
    SoundSlot(mySound0, myChannel0).play(stage().sound(), sound_path());
}

}  // namespace book
