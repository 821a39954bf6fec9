/*
 * Runs a drag exercise in which an item is right on any cell named in its column of a grid.
 * Entering frame 1 copies the table row into the fields, lists the cells in the order a drop tries
 * them, and wires items and controls. A check locks the right items, sends the others home and
 * opens the good popup once enough are right. The again control empties the board without
 * repeating the set-up.
 */
#include "exercises/GridDropExercise.h"

#include "common/RowTable.h"
#include "exercises/ArmedControl.h"
#include "platform/Registry.h"

namespace book {

namespace {

using WF = Exercise::WrongFrame;
using platform::EventType;

const std::vector<GridDropExercise::Row>& table() {
    // Built on the first call and kept until the program ends, so rows() can hand out a span and
    // an exercise can hold a reference to its row. Read a grid downwards: in the first one item 0
    // has cells 0, 1, 2, 3 and item 2 has 2, 3, 1, 0, the same group in another order.
    static const std::vector<GridDropExercise::Row> rows{
        {"Symbol54copy4_238",
         8,
         12,
         {{0, 1, 2, 5, 6, 7, 8, 9}, {1, 2, 3, 6, 7, 4, 9, 10}, {2, 3, 1, 7, 4, 5, 10, 11}, {3, 0, 0, 4, 5, 6, 11, 8}},
         {},
         {5, WF::Two, Exercise::kPopupPosition, Exercise::StartSound::None, false, false}},
        {"Symbol54copy5_189",
         6,
         6,
         {{0, 1, 2, 3, 4, 5}, {1, 2, 0, 4, 5, 3}, {2, 0, 1, 5, 3, 4}},
         {},
         {7, WF::Two, Exercise::kPopupPosition, Exercise::StartSound::None, false, false}},
    };
    return rows;
}

constexpr DragExercise::Options kOptions{.occupancy = true, .placed_look = false, .raise_on_press = true};

}  // namespace

std::span<const GridDropExercise::Row> GridDropExercise::rows() { return table(); }

const GridDropExercise::Row* GridDropExercise::row_of(std::string_view symbol) {
    return RowTable::find(rows(), symbol);
}

void GridDropExercise::bind_all(platform::Registry& registry) { RowTable::bind<GridDropExercise>(registry, rows()); }

GridDropExercise::GridDropExercise(const Row& r) : DragExercise(r.protocol, kOptions), row_(r) {
    set_frame_script(1, [this] { enter(); });
}

void GridDropExercise::enter() {
    begin_exercise();
    set_items("drag", row_.items);
    dragTxtArr = row_.labels;
    set_targets("drop", row_.cells);
    dropArr = row_.grid;
    col = row_.items;
    row = static_cast<int>(dropArr.size());
    // A drop visits the grid column by column; a shared cell once for each column.
    scan.clear();
    // For the six-item grid the order begins 0, 1, 2, then 1, 2, 0, then 2, 0, 1. The inner sizes
    // are not checked, so each grid row must hold at least col numbers.
    for (int c = 0; c < col; ++c)
        for (int r = 0; r < row; ++r) scan.push_back(dropArr[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
    init();
}

void GridDropExercise::init() {
    undefCount = 0;
    if (!dropArr.empty())
        for (int c = 0; c < col; ++c) {
            platform::Clip* cell = target(dropArr[0][static_cast<std::size_t>(c)]);
            if (cell && cell->name() == "undef") ++undefCount;
        }
    // Stops at the shorter list, so a row without labels leaves the items' text alone.
    for (std::size_t c = 0; c < dragTxtArr.size() && c < DragArr.size(); ++c)
        if (platform::Clip* it = item(static_cast<int>(c)))
            if (platform::Clip* field = it->child("inPut")) field->set_text(dragTxtArr[c]);
    for (int k = 0; k < static_cast<int>(DragArr.size()); ++k) {
        record_home(k);
        wire_item(k);
    }
    dropArrBlankTrue();
    if (platform::Clip* check = control("checkBtn"))
        ArmedControl::arm(*check, *this, "checkAnswer", [this](platform::PointerEvent& e) { checkAnswer(e); });
    if (platform::Clip* again = control("againBtn"))
        ArmedControl::arm(
            *again, *this, "playAgain", [this](platform::PointerEvent& e) { playAgain(e); }, ArmedControl::Input::Leave,
            EventType::Press);
}

// Numbers outside DropArr are skipped; a shared cell is set several times to the same value.
void GridDropExercise::dropArrBlankTrue() {
    for (const auto& r : dropArr)
        for (int cell : r)
            if (cell >= 0 && cell < static_cast<int>(DropArr.size()))
                DropArr[static_cast<std::size_t>(cell)].Balnk = true;
}

void GridDropExercise::checkAnswer(platform::PointerEvent&) {
    int right = 0;
    flagAllRight = 0;
    for (int c = 0; c < col; ++c) {
        bool found = false;
        for (int r = 0; r < row && !found; ++r) {
            if (!meets_target(c, dropArr[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])) continue;
            found = true;
            ++right;
            lock(c);
            // The count grows by at most one per item, so this holds at most once in a judging and
            // the popup opens once. With eight items and undefCount 0 that happens at the eighth.
            if (right == col - undefCount) {
                show_good_popup("removegood", [this](platform::PointerEvent& e) { removegood(e); });
                flagAllRight = 1;
            }
        }
        if (found) continue;
        send_home(c);
        free_target_of(c);
        unlock(c);
    }
    if (flagAllRight == 0) checkPostions();
}

// Homes and controls stay as they are. The open popups go: a "Well done!" left over an
// emptied board would answer for a board the user no longer sees.
void GridDropExercise::playAgain(platform::PointerEvent&) {
    send_all_home();
    dropArrBlankTrue();
    free_all();
    close_popups();
}

}  // namespace book
