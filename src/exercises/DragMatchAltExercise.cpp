/*
 * Judges a drag exercise in which an item can be right on more than one target. Frame 1 fills the
 * item and target lists and wires the items; a press on an item arms the two controls. The check
 * sends wrong items home and shows a popup, and the again step puts everything back for a new
 * round.
 */
#include "exercises/DragMatchAltExercise.h"

#include "common/RowTable.h"
#include "exercises/ArmedControl.h"
#include "platform/Registry.h"

namespace book {

namespace {

using WF = Exercise::WrongFrame;

// The three lists are read at the same place: place 2 holds 2, 4 and 2, so item 2 is right on
// target 2 or 4, while place 0 holds 0 in all three and has one right target.
constexpr std::array<DragMatchAltExercise::Row, 1> kRows{{
    {"Symbol54copy4_173",
     {0, 1, 2, 3, 4, 5},
     {0, 1, 4, 5, 2, 3},
     {0, 1, 2, 3, 4, 5},
     {8, WF::Counter, Exercise::kPopupPosition}},
}};

constexpr DragExercise::Options kOptions{};

}  // namespace

std::span<const DragMatchAltExercise::Row> DragMatchAltExercise::rows() { return kRows; }

const DragMatchAltExercise::Row* DragMatchAltExercise::row_of(std::string_view symbol) {
    return RowTable::find(rows(), symbol);
}

void DragMatchAltExercise::bind_all(platform::Registry& registry) {
    RowTable::bind<DragMatchAltExercise>(registry, rows());
}

DragMatchAltExercise::DragMatchAltExercise(const Row& row) : DragExercise(row.protocol, kOptions), row_(row) {
    set_frame_script(1, [this] { enter(); });
}

void DragMatchAltExercise::enter() {
    begin_exercise();
    set_items("drag", kItems);
    DragArrN.clear();
    for (int k = 0; k < kItems; ++k) DragArrN.push_back(k);
    set_targets("drop", kItems);
    scan_in_order(kItems);
    flagDrag = false;
    init();
}

// Neither control is armed here: the first press on an item wakes them.
void DragMatchAltExercise::init() { wire_items(); }

void DragMatchAltExercise::pressed(int) {
    if (platform::Clip* check = control("checkBtn"))
        ArmedControl::arm(*check, *this, "checkWords", [this](platform::PointerEvent& e) { checkWords(e); });
    if (platform::Clip* again = control("againBtn"))
        ArmedControl::arm(*again, *this, "playAgain", [this](platform::PointerEvent& e) { playAgain(e); });
}

bool DragMatchAltExercise::right_at(int place) const {
    const auto p = static_cast<std::size_t>(place);
    const int k = DragArrN[p];
    return meets_target(k, row_.DropArrN[p]) || meets_target(k, row_.DropArrNN[p]) ||
           meets_target(k, row_.DropArrNNN[p]);
}

void DragMatchAltExercise::checkWords(platform::PointerEvent&) {
    flagDrag = true;
    for (int p = 0; p < kItems; ++p) {
        if (right_at(p)) continue;
        // The loop goes on after a wrong item, so one check sends all of them home.
        send_home(DragArrN[static_cast<std::size_t>(p)]);
        flagDrag = false;
    }
    if (!flagDrag) {
        checkPostions();
        return;
    }
    judged_right([this](platform::PointerEvent& e) { playAgain(e); });
}

void DragMatchAltExercise::playAgain(platform::PointerEvent&) {
    disarm_check_and_again();
    // Comes before init, which records where each item stands as its home; the other way round,
    // the dropped places would become the homes.
    send_all_home();
    start_over("removefeedBack");
    init();
}

}  // namespace book
