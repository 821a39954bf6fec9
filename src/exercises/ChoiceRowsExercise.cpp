/*
 * Runs an exercise of two-way choices from a static table of constants. Entering frame 1 copies
 * the row's answers and wires the choices; each pick arms checkBtn, moves that row's highlight and
 * stores the choice in yourAns. finalResult compares yourAns with rightAns and either calls
 * numberOfTry or ends the round. PlayAgain takes the highlights off and runs init again for a
 * fresh round.
 */
#include "exercises/ChoiceRowsExercise.h"

#include <cctype>

#include "common/RowTable.h"
#include "exercises/ArmedControl.h"
#include "platform/Registry.h"
#include "platform/Stage.h"

namespace book {

namespace {

using WF = Exercise::WrongFrame;
using Input = ArmedControl::Input;
constexpr platform::Point kAt = Exercise::kPopupPosition;

const std::vector<ChoiceRowsExercise::Row>& table() {
    // The exercises and the bound factories keep references into this vector, so it must outlive
    // them and stay unchanged once built.
    static const std::vector<ChoiceRowsExercise::Row> rows{
        {"Symbol54copy8_274", {5, WF::Counter, kAt}, "Selector5a", {1, 2, 2, 1, 2, 1, 2}, 3},
        {"Symbol54copy10_279", {5, WF::Counter, kAt}, "Selector5a", {2, 2, 1, 2, 1, 1, 1}, 3},
        {"Symbol54copy4_185", {6, WF::Counter, kAt}, "Selector6a", {2, 2, 1, 2, 2}, 3},
        {"Symbol54copy11_191", {6, WF::Counter, kAt}, "Selector6a", {1, 1, 1, 1, 1}, 3},
        {"Symbol54copy5_187", {8, WF::Counter, kAt}, "Selector8a", {2, 2, 1, 1}, 3},
        {"Symbol54copy9_192", {8, WF::Counter, kAt}, "Selector8a", {1, 2, 2, 1, 1, 2}, 3},
        {"Symbol54copy10_197", {8, WF::Counter, kAt}, "Selector8a", {1, 1, 2, 1, 2, 2, 1}, 3},
        {"Symbol54copy3_384", {9, WF::Counter, kAt}, "Selector9a", {2, 1, 1, 2}, 2},
    };
    return rows;
}

std::string selector_name(const std::string& row_digits) { return "selector" + row_digits; }

// The digits of a choice's name: a name of four characters holds a one-digit row and
// the choice ("ch52"), any other a two-digit row and the choice ("ch101").
bool parse_choice(const std::string& name, std::string& row_digits, int& row, int& choice) {
    // "ch52" gives length 1, so row 5 and choice 2; "ch101" gives length 2, so row 10 and choice
    // 1.
    const std::size_t row_len = name.size() == 4 ? 1 : 2;
    // Turns away names of three characters or fewer and keeps the index 2 + row_len inside the
    // name.
    if (name.size() < 3 + row_len) return false;
    row_digits = name.substr(2, row_len);
    const char c = name[2 + row_len];
    for (char d : row_digits)
        if (!std::isdigit(static_cast<unsigned char>(d))) return false;
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    // The digit checks above keep stoi from throwing.
    row = std::stoi(row_digits);
    choice = c - '0';
    return true;
}

}  // namespace

std::span<const ChoiceRowsExercise::Row> ChoiceRowsExercise::rows() { return table(); }

const ChoiceRowsExercise::Row* ChoiceRowsExercise::row_of(std::string_view symbol) {
    return RowTable::find(rows(), symbol);
}

void ChoiceRowsExercise::bind_all(platform::Registry& registry) {
    RowTable::bind<ChoiceRowsExercise>(registry, rows());
}

std::string ChoiceRowsExercise::choice_name(unsigned row, unsigned choice) {
    return "ch" + std::to_string(row) + std::to_string(choice);
}

// Only a reference to the row is kept, and the set-up waits for the frame script of frame 1.
ChoiceRowsExercise::ChoiceRowsExercise(const Row& row) : SelectExercise(row.protocol), row_(row) {
    set_frame_script(1, [this] { enter(); });
}

void ChoiceRowsExercise::enter() {
    begin_exercise();
    numOfQuestion = static_cast<unsigned>(row_.right.size());
    numOfChoices = 2;
    rightAns = row_.right;
    flag = false;
    yourAns.clear();
    init();
}

void ChoiceRowsExercise::init() {
    // One empty entry per row, so that an unpicked row differs from any choice; entry q - 1
    // belongs to row q.
    yourAns.assign(numOfQuestion, std::nullopt);
    for (unsigned q = 1; q <= numOfQuestion; ++q) {
        for (unsigned c = 1; c <= numOfChoices; ++c)
            if (platform::Clip* choice = child(choice_name(q, c))) {
                choice->set_children_pointer_input(false);
                ArmedControl::arm(
                    *choice, *this, "selectAnswer", [this](platform::PointerEvent& e) { selectAnswer(e); },
                    Input::Switch);
            }
        creatSelectors(q);
    }
    createRefreshBtn();
}

void ChoiceRowsExercise::creatSelectors(unsigned q) {
    auto highlight = stage().make(row_.selector);
    highlight->stop_at(row_.highlight_frame);
    highlight->set_position(0, 0);
    highlight->set_visible(false);
    // It lies over the picked choice but lets the pointer through to it.
    highlight->set_pointer_input(false);
    highlight->set_name(selector_name(std::to_string(q)));
    add_child(highlight);
}

void ChoiceRowsExercise::selectAnswer(platform::PointerEvent& e) {
    // The first pick in any row arms the check; it does not wait for every row, and arming again
    // on later picks adds nothing.
    if (platform::Clip* check = child("checkBtn"))
        ArmedControl::arm(
            *check, *this, "finalResult", [this](platform::PointerEvent& ev) { finalResult(ev); }, Input::Switch);
    platform::Clip* choice = e.current_target;
    if (!choice) return;
    std::string digits;
    int row = 0, pick = 0;
    if (!parse_choice(choice->name(), digits, row, pick)) return;
    // The digits lead from the choice to its row's highlight: "ch52" finds "selector5", the name
    // creatSelectors gave it.
    if (platform::Clip* highlight = child(selector_name(digits))) {
        highlight->set_position(choice->x(), choice->y());
        highlight->set_width(choice->width());
        highlight->set_height(choice->height());
        highlight->set_visible(true);
    }
    // A row outside the class's rows has no entry to keep its pick in.
    if (row >= 1 && static_cast<unsigned>(row) <= yourAns.size()) yourAns[static_cast<std::size_t>(row - 1)] = pick;
}

void ChoiceRowsExercise::finalResult(platform::PointerEvent&) {
    // Starts true and is pulled down by any row that is wrong or unpicked. With answers 1, 2, 2
    // and picks 1, none, 2, only row 2 fails and loses its highlight.
    flag = true;
    for (unsigned q = 1; q <= numOfQuestion; ++q) {
        const auto& pick = yourAns[q - 1];
        if (pick && *pick == rightAns[q - 1]) continue;
        flag = false;
        if (platform::Clip* highlight = child(selector_name(std::to_string(q)))) {
            highlight->set_position(0, 0);
            highlight->set_visible(false);
        }
    }
    if (!flag) {
        numberOfTry();
        return;
    }
    // From here the choices take no pointer input until init arms them again with Input::Switch.
    judged_right();
    for (unsigned q = 1; q <= numOfQuestion; ++q)
        for (unsigned c = 1; c <= numOfChoices; ++c)
            if (platform::Clip* choice = child(choice_name(q, c))) choice->set_pointer_input(false);
}

// Stops no sound and leaves checkBtn as it is.
void ChoiceRowsExercise::PlayAgain(platform::PointerEvent&) {
    start_over("removeTry");
    yourAns.clear();
    // The clean-up must precede init, which adds a new highlight for each row; otherwise two
    // children would share one selector name.
    removeRefreshBtn();
    removeAround();
    init();
}

void ChoiceRowsExercise::removeAround() {
    for (unsigned q = 1; q <= numOfQuestion; ++q)
        if (platform::Clip* highlight = child(selector_name(std::to_string(q)))) remove_child(*highlight);
}

}  // namespace book
