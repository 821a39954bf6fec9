#include "exercises/GroupSortExercise.h"

#include <algorithm>
#include <string>

#include "common/RowTable.h"
#include "exercises/ArmedControl.h"
#include "platform/Registry.h"

namespace book {

namespace {

using WF = Exercise::WrongFrame;

const std::vector<GroupSortExercise::Row>& table() {
    static const std::vector<GroupSortExercise::Row> rows{
        {"Symbol54copy5_194", 4, {0, 0, 0, 0, 1, 1, 1, 1}, {6, WF::Two, Exercise::kPopupPosition}},
    };
    return rows;
}

std::string cell_name(int group, int j) { return "ch" + std::to_string(group) + std::to_string(j); }

}  // namespace

std::span<const GroupSortExercise::Row> GroupSortExercise::rows() { return table(); }

const GroupSortExercise::Row* GroupSortExercise::row_of(std::string_view symbol) {
    return RowTable::find(rows(), symbol);
}

void GroupSortExercise::bind_all(platform::Registry& registry) { RowTable::bind<GroupSortExercise>(registry, rows()); }

GroupSortExercise::GroupSortExercise(const Row& row) : DragExercise(row.protocol, Options{}), row_(row) {
    set_frame_script(1, [this] { enter(); });
}

void GroupSortExercise::enter() {
    begin_exercise();
    numOfChoose = row_.numOfChoose;
    dragQuestion = row_.dragQuestion;
    set_items("drag", static_cast<int>(dragQuestion.size()));
    int groups = 0;
    for (int g : dragQuestion) groups = std::max(groups, g + 1);
    std::vector<std::string> cells;
    for (int g = 0; g < groups; ++g)
        for (int j = 0; j < numOfChoose; ++j) cells.push_back(cell_name(g, j));
    set_targets(cells);
    scan_in_order(static_cast<int>(cells.size()));
    flagDrag = false;
    init();
}

void GroupSortExercise::init() {
    wire_items();
    if (platform::Clip* check = control("checkBtn")) {
        ArmedControl::arm(*check, *this, "checkWords", [this](platform::PointerEvent& e) { checkWords(e); });
        check->set_pointer_input(true);  // a success turned it off
    }
    if (platform::Clip* again = control("againBtn"))
        ArmedControl::arm(*again, *this, "playAgain", [this](platform::PointerEvent& e) { playAgain(e); });
}

void GroupSortExercise::checkWords(platform::PointerEvent&) {
    flagDrag = true;
    for (int i = 0; i < static_cast<int>(DragArr.size()); ++i) {
        const int g = dragQuestion[static_cast<std::size_t>(i)];
        bool right = false;
        for (int j = 0; j < numOfChoose && !right; ++j) right = meets(i, child(cell_name(g, j)));
        if (right) continue;
        // Back to where it started, also when an earlier failure kept it to a cell: the
        // judging never puts an item where the user did not.
        DragArr[static_cast<std::size_t>(i)].returnsTo = -1;
        send_home(i);
        flagDrag = false;
    }
    if (!flagDrag) {
        checkPostions();
        return;
    }
    show_good_popup("removegood", [this](platform::PointerEvent& e) { removegood(e); });
    if (platform::Clip* check = control("checkBtn")) {
        ArmedControl::disarm(*check, *this, "checkWords");
        check->set_pointer_input(false);
    }
    for (int k = 0; k < static_cast<int>(DragArr.size()); ++k) lock(k);
}

void GroupSortExercise::checkPostions() {
    DragExercise::checkPostions();
    // The right items keep to the cells the user put them on: dropped where they meet
    // no cell, they go back there. The wrong ones lie on no cell any more.
    for (int k = 0; k < static_cast<int>(DragArr.size()); ++k)
        DragArr[static_cast<std::size_t>(k)].returnsTo = lying_on(k);
}

// Every item back to where it started, the cells a failure kept items to forgotten.
void GroupSortExercise::playAgain(platform::PointerEvent&) {
    for (auto& it : DragArr) it.returnsTo = -1;
    send_all_home();
    start_over("removefeedBack");
    init();
}

}  // namespace book
