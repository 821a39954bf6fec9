#include "pages/AutoReturnClip.h"

#include <array>

#include "common/RowTable.h"
#include "platform/Registry.h"
#include "platform/Stage.h"

namespace book {

namespace {

constexpr const char* kTick = "update";

constexpr std::array<AutoReturnClip::Row, 3> kRows{{
    {"Symbol52_13", 2},
    {"Symbol2_unit5_18", 8},
    {"Symbol27_286", 2},
}};

}  // namespace

std::span<const AutoReturnClip::Row> AutoReturnClip::rows() { return kRows; }

const AutoReturnClip::Row* AutoReturnClip::row_of(std::string_view symbol) { return RowTable::find(rows(), symbol); }

void AutoReturnClip::bind_all(platform::Registry& registry) { RowTable::bind<AutoReturnClip>(registry, rows()); }

AutoReturnClip::AutoReturnClip(const Row& row) : returnSeconds(row.returnSeconds), row_(row) {
    set_frame_script(1, [this] { idle(); });
    set_frame_script(2, [this] { count(); });
}

// Every entry to frame 1, the first showing included.
void AutoReturnClip::idle() {
    stop_at(1);
    if (everySecond) {
        everySecond->stop();
        everySecond->clear_tick(kTick);
    }
}

// Every entry to frame 2 counts afresh. The clip is not stopped here: one that plays into
// frame 2 plays on to its later frames while it counts.
void AutoReturnClip::count() {
    // Never two counts at once, should something enter frame 2 again without frame 1
    // between: the old timer ends before the new one starts.
    if (everySecond) {
        everySecond->stop();
        everySecond->clear_tick(kTick);
    }
    everySecond = stage().make_timer(*this, 1000);
    seconds = 0;
    everySecond->start();
    everySecond->set_tick(kTick, [this] { update(); });
}

void AutoReturnClip::update() {
    ++seconds;
    if (seconds == returnSeconds) stop_at(1);  // the frame 1 script ends the count
}

}  // namespace book
