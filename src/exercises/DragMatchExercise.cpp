/*
 * Runs a drag exercise where item k belongs on target k. Frame 1 builds both lists with the row's
 * item count, then init wires the items and arms the check and again controls at once. A check
 * leaves right items where they lie and clears the rest; the again step resets items and targets
 * and goes through init once more.
 */
#include "exercises/DragMatchExercise.h"

#include <array>

#include "common/RowTable.h"
#include "exercises/ArmedControl.h"
#include "platform/Registry.h"

namespace book {

namespace {

using WF = Exercise::WrongFrame;
constexpr platform::Point kPos = Exercise::kPopupPosition;

// The first row has four items and the popups of unit 5. Tries are counted by default, but FromTwo
// picks the popup's frame without looking at the count.
constexpr std::array<DragMatchExercise::Row, 11> kRows{{
    {"Symbol54copy2_229", 4, {5, WF::FromTwo, kPos}},
    {"Symbol54copy21_266", 3, {5, WF::FromTwo, kPos}},
    {"Symbol54copy16_229", 5, {6, WF::FromTwo, kPos}},
    {"Symbol54copy_160", 5, {7, WF::FromTwo, kPos}},
    {"Symbol54copy2_170", 3, {7, WF::FromTwo, kPos}},
    {"Symbol54copy3_178", 4, {7, WF::FromTwo, kPos}},
    {"Symbol54copy3_139", 7, {8, WF::FromTwo, kPos}},
    {"Symbol54copy3_151", 8, {8, WF::FromTwo, kPos}},
    {"Symbol54copy8_336", 4, {9, WF::FromTwo, kPos}},
    {"Symbol54copy4_349", 3, {9, WF::FromTwo, kPos}},
    {"Symbol54copy_360", 7, {9, WF::FromTwo, kPos}},
}};

constexpr DragExercise::Options kOptions{.occupancy = true, .placed_look = true, .raise_on_press = false};

}  // namespace

std::span<const DragMatchExercise::Row> DragMatchExercise::rows() { return kRows; }

const DragMatchExercise::Row* DragMatchExercise::row_of(std::string_view symbol) {
    return RowTable::find(rows(), symbol);
}

void DragMatchExercise::bind_all(platform::Registry& registry) { RowTable::bind<DragMatchExercise>(registry, rows()); }

DragMatchExercise::DragMatchExercise(const Row& row) : DragExercise(row.protocol, kOptions), row_(row) {
    set_frame_script(1, [this] { enter(); });
}

void DragMatchExercise::enter() {
    begin_exercise();
    set_items("drag", row_.items);
    set_targets("drop", row_.items);
    scan_in_order(row_.items);
    flagDrag = false;
    init();
}

void DragMatchExercise::init() {
    wire_items();
    if (platform::Clip* check = control("checkBtn"))
        ArmedControl::arm(*check, *this, "checkWords", [this](platform::PointerEvent& e) { checkWords(e); });
    if (platform::Clip* again = control("againBtn"))
        ArmedControl::arm(*again, *this, "playAgain", [this](platform::PointerEvent& e) { playAgain(e); });
}

void DragMatchExercise::checkWords(platform::PointerEvent&) {
    // True until one item fails, so an empty list would be judged right.
    flagDrag = true;
    const int n = static_cast<int>(DragArr.size());
    for (int k = 0; k < n; ++k) {
        if (meets_target(k, k)) continue;
        // Freed is the target the item lay on: its own target may hold another item, and
        // the one it left must not stay taken while empty.
        send_home(k);
        free_target_of(k);
        flagDrag = false;
    }
    if (!flagDrag) {
        // The wrong items have been sent home by now, so this second test looks at them there and
        // gives them the loose look of frame 1.
        for (int k = 0; k < n; ++k)
            if (!meets_target(k, k))
                if (platform::Clip* c = item(k)) c->stop_at(1);
        checkPostions();
        return;
    }
    judged_right([this](platform::PointerEvent& e) { playAgain(e); });
}

void DragMatchExercise::playAgain(platform::PointerEvent&) {
    disarm_check_and_again();
    for (int k = 0; k < static_cast<int>(DragArr.size()); ++k) {
        if (platform::Clip* c = item(k)) c->stop_at(1);
        send_home(k);
        unlock(k);
        // Here k is a target number, not the target that item k lay on. Both lists are set up with
        // the same count, so the loop frees every target.
        DropArr[static_cast<std::size_t>(k)].Balnk = true;
        DragArr[static_cast<std::size_t>(k)].dropObj = -1;
    }
    start_over("removefeedBack");
    init();
}

}  // namespace book
