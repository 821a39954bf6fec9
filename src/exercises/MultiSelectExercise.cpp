/*
 * Runs a tick-all-that-apply exercise, judged by comparing clip names. Entering frame 1 turns the
 * row's numbers into names and arms the items; each pick then switches an item's look, keeps
 * yourAns in step with it and arms the check. A failed check drops the wrong picks but keeps the
 * right ones, so the user builds on them. A right one takes the items' input away, and init gives
 * it back when the user plays again.
 */
#include "exercises/MultiSelectExercise.h"

#include <algorithm>

#include "common/RowTable.h"
#include "common/TwoStateButton.h"
#include "exercises/ArmedControl.h"
#include "platform/Registry.h"
#include "platform/Stage.h"

namespace book {

namespace {

using WF = Exercise::WrongFrame;
using SS = Exercise::StartSound;
using Input = ArmedControl::Input;
constexpr platform::Point kAt = Exercise::kPopupPosition;

const std::vector<MultiSelectExercise::Row>& table() {
    // The number after the protocol is one past the last item: 7 with {5, 6} means items ch1 to
    // ch6, of which ch5 and ch6 are right.
    static const std::vector<MultiSelectExercise::Row> rows{
        {"Symbol54copy2_129", {5, WF::Counter, kAt, SS::Unit2, true}, 37, {1,  2,  4,  7,  12, 13, 14, 16, 17, 19, 21,
                                                                           22, 23, 25, 26, 28, 31, 33, 34, 35, 36}},
        {"Symbol54copy8_166", {6, WF::Counter, kAt}, 7, {5, 6}},
        {"Symbol54copy13_243", {6, WF::Counter, kAt, SS::Unit2}, 7, {1, 2, 4, 6}},
        {"Symbol54copy14_249", {6, WF::Counter, kAt, SS::Unit2}, 5, {1, 2, 3, 4}},
        {"unit09WB1010_186", {7, WF::Counter, kAt, SS::Unit2}, 4, {1, 2}},
        {"Symbol54copy4_208", {7, WF::Counter, kAt}, 7, {5}},
        {"Symbol54copy_211", {7, WF::Counter, kAt}, 7, {1, 2, 4}},
    };
    return rows;
}

}  // namespace

std::span<const MultiSelectExercise::Row> MultiSelectExercise::rows() { return table(); }

const MultiSelectExercise::Row* MultiSelectExercise::row_of(std::string_view symbol) {
    return RowTable::find(rows(), symbol);
}

void MultiSelectExercise::bind_all(platform::Registry& registry) {
    RowTable::bind<MultiSelectExercise>(registry, rows());
}

MultiSelectExercise::MultiSelectExercise(const Row& row) : SelectExercise(row.protocol), row_(row) {
    set_frame_script(1, [this] { enter(); });
}

void MultiSelectExercise::enter() {
    begin_exercise();
    numOfQuestion = row_.numOfQuestion;
    // Emptied before filling, because a second entry to frame 1 would otherwise double the names
    // and the size test in finalResult could no longer succeed.
    rightAns.clear();
    for (int n : row_.right) rightAns.push_back(item_name(static_cast<unsigned>(n)));
    flag = false;
    yourAns.clear();
    yourAns_ch.clear();
    init();
}

void MultiSelectExercise::init() {
    for (unsigned i = 1; i < numOfQuestion; ++i)
        if (platform::Clip* item = child(item_name(i)))
            ArmedControl::arm(
                *item, *this, "select", [this](platform::PointerEvent& e) { select(e); }, Input::Switch);
    createRefreshBtn();
}

void MultiSelectExercise::select(platform::PointerEvent& e) {
    platform::Clip* item = e.current_target;
    if (!item) return;
    const std::string& name = item->name();
    // The frame shown decides the direction of the switch, so look and list must change together.
    if (item->current_frame() == TwoStateButton::kIdleFrame) {
        TwoStateButton::lit(*item);
        if (std::find(yourAns.begin(), yourAns.end(), name) == yourAns.end()) yourAns.push_back(name);
    } else {
        TwoStateButton::idle(*item);
        std::erase(yourAns, name);
    }
    if (platform::Clip* check = child("checkBtn"))
        ArmedControl::arm(
            *check, *this, "finalResult", [this](platform::PointerEvent& ev) { finalResult(ev); }, Input::Switch);
}

// Say ch5 and ch6 are right and the user ticked ch5 and ch2: ch2 goes idle, ch5 stays in yourAns,
// and only ch6 is still to be found.
void MultiSelectExercise::finalResult(platform::PointerEvent&) {
    flag = true;
    for (const auto& name : yourAns) {
        if (std::find(rightAns.begin(), rightAns.end(), name) == rightAns.end()) {
            if (platform::Clip* item = child(name)) TwoStateButton::idle(*item);
            flag = false;
        } else {
            yourAns_ch.push_back(name);
        }
    }
    // Catches right items left unticked, which the loop cannot see. As yourAns holds no name
    // twice, equal sizes with no wrong pick mean equal sets. This must come before yourAns is
    // replaced below.
    if (yourAns.size() != rightAns.size()) flag = false;
    yourAns = std::move(yourAns_ch);
    yourAns_ch.clear();

    if (!flag) {
        numberOfTry();
        return;
    }
    judged_right();
    for (unsigned i = 1; i < numOfQuestion; ++i)
        if (platform::Clip* item = child(item_name(i))) item->set_pointer_input(false);
}

// Leaves checkBtn as it is and the question button alone.
void MultiSelectExercise::PlayAgain(platform::PointerEvent&) {
    stage().sound().stop_all();
    for (unsigned i = 1; i < numOfQuestion; ++i)
        if (platform::Clip* item = child(item_name(i))) TwoStateButton::idle(*item);
    // The same name under which numberOfTry wires the try-again popup.
    start_over("removeTry");
    removeRefreshBtn();
    yourAns.clear();
    yourAns_ch.clear();
    init();
}

}  // namespace book
