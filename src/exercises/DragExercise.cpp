#include "exercises/DragExercise.h"

#include <utility>

#include "common/ChildRow.h"
#include "exercises/ArmedControl.h"
#include "platform/Stage.h"

namespace book {

using platform::EventType;

platform::Clip* DragExercise::item(int k) const {
    if (k < 0 || k >= static_cast<int>(DragArr.size())) return nullptr;
    return DragArr[static_cast<std::size_t>(k)].clip.lock().get();
}

platform::Clip* DragExercise::target(int t) const {
    if (t < 0 || t >= static_cast<int>(DropArr.size())) return nullptr;
    return DropArr[static_cast<std::size_t>(t)].clip.lock().get();
}

bool DragExercise::meets(int k, const platform::Clip* other) const {
    const platform::Clip* i = item(k);
    return i && other && i->hit_test(*other);
}

int DragExercise::number_of(const platform::Clip* c) const {
    for (std::size_t k = 0; k < DragArr.size(); ++k)
        if (DragArr[k].clip.lock().get() == c) return static_cast<int>(k);
    return -1;
}

void DragExercise::set_items(const std::string& base, int count) {
    DragArr.clear();
    for (int k = 0; k < count; ++k) {
        Item it;
        if (platform::Clip* c = ChildRow::child(*this, base, k)) it.clip = c->handle();
        DragArr.push_back(it);
    }
}

void DragExercise::set_targets(const std::vector<std::string>& names) {
    DropArr.clear();
    for (const auto& n : names) {
        Target t;
        if (platform::Clip* c = child(n)) t.clip = c->handle();
        DropArr.push_back(t);
    }
}

void DragExercise::set_targets(const std::string& base, int count) {
    std::vector<std::string> names;
    for (int k = 0; k < count; ++k) names.push_back(ChildRow::name(base, k));
    set_targets(names);
}

void DragExercise::scan_in_order(int count) {
    scan.clear();
    for (int t = 0; t < count; ++t) scan.push_back(t);
}

void DragExercise::record_home(int k) {
    if (platform::Clip* c = item(k)) {
        auto& it = DragArr[static_cast<std::size_t>(k)];
        it.xPos = c->x();
        it.yPos = c->y();
    }
}

void DragExercise::wire_item(int k) {
    platform::Clip* c = item(k);
    if (!c) return;
    c->on(EventType::Press, *this, "dragObj", [this](platform::PointerEvent& e) { dragObj(e); });
    c->set_children_pointer_input(false);
    c->set_hand_cursor(true);
}

void DragExercise::wire_items() {
    for (int k = 0; k < static_cast<int>(DragArr.size()); ++k) {
        record_home(k);
        wire_item(k);
    }
    if (options_.occupancy) mark_all_free();
}

void DragExercise::send_home(int k) {
    if (platform::Clip* c = item(k)) {
        const auto& it = DragArr[static_cast<std::size_t>(k)];
        c->set_position(it.xPos, it.yPos);
    }
}

void DragExercise::lock(int k) {
    if (platform::Clip* c = item(k)) c->set_pointer_input(false);
}

void DragExercise::unlock(int k) {
    if (platform::Clip* c = item(k)) c->set_pointer_input(true);
}

void DragExercise::send_all_home() {
    for (int k = 0; k < static_cast<int>(DragArr.size()); ++k) {
        send_home(k);
        unlock(k);
    }
}

void DragExercise::mark_all_free() {
    for (auto& t : DropArr) t.Balnk = true;
}

void DragExercise::free_all() {
    mark_all_free();
    for (auto& it : DragArr) it.dropObj = -1;
}

void DragExercise::dragObj(platform::PointerEvent& e) {
    const int k = number_of(e.current_target);
    platform::Clip* c = item(k);
    if (!c) return;
    auto keep = c->handle();
    currentObj = k;
    pressed(k);
    if (options_.raise_on_press && c->parent() == this) set_child_index(*c, num_children() - 1);
    stage().start_drag(*c);
    drag_started(k);
    // A release anywhere ends the drag, also over another clip or off the exercise.
    stage().root().on(EventType::Release, *this, "dropObj", [this](platform::PointerEvent& r) { dropObj(r); });
    if (options_.occupancy) {
        auto& it = DragArr[static_cast<std::size_t>(k)];
        if (it.dropObj >= 0) {
            DropArr[static_cast<std::size_t>(it.dropObj)].Balnk = true;
            if (options_.placed_look) c->stop_at(1);
        }
    }
}

void DragExercise::dropObj(platform::PointerEvent&) {
    stage().stop_drag();
    stage().root().off(EventType::Release, *this, "dropObj");
    platform::Clip* c = item(currentObj);
    if (!c) return;
    auto keep = c->handle();
    auto& it = DragArr[static_cast<std::size_t>(currentObj)];

    // No early exit: lying on one target the item may meet a later one, and moves on.
    std::vector<int> took;
    for (int t : scan) {
        platform::Clip* tc = target(t);
        if (!tc || !c->hit_test(*tc)) continue;
        auto& tg = DropArr[static_cast<std::size_t>(t)];
        if (options_.occupancy && !tg.Balnk) continue;
        if (options_.placed_look) c->stop_at(2);
        if (options_.occupancy) tg.Balnk = false;
        c->set_position(tc->x(), tc->y());
        it.dropObj = t;
        took.push_back(t);
    }
    if (options_.occupancy)
        for (int t : took)
            if (t != it.dropObj) DropArr[static_cast<std::size_t>(t)].Balnk = true;
    if (!took.empty()) return;

    send_home(currentObj);
    if (options_.occupancy && it.dropObj >= 0) {
        DropArr[static_cast<std::size_t>(it.dropObj)].Balnk = true;
        it.dropObj = -1;
    }
}

void DragExercise::checkPostions() {
    show_wrong_popup("removefeedBack", [this](platform::PointerEvent& e) { removefeedBack(e); });
}

void DragExercise::removefeedBack(platform::PointerEvent&) { close_wrong_popup("removefeedBack"); }

void DragExercise::judged_right(platform::Handler playAgain) {
    show_good_popup("removegood", [this](platform::PointerEvent& e) { removegood(e); });
    if (platform::Clip* check = control("checkBtn")) ArmedControl::disarm(*check, *this, "checkWords");
    if (platform::Clip* again = control("againBtn"))
        ArmedControl::arm(*again, *this, "playAgain", std::move(playAgain));
    for (int k = 0; k < static_cast<int>(DragArr.size()); ++k) lock(k);
}

void DragExercise::disarm_check_and_again() {
    if (platform::Clip* again = control("againBtn")) ArmedControl::disarm(*again, *this, "playAgain");
    if (platform::Clip* check = control("checkBtn")) ArmedControl::disarm(*check, *this, "checkWords");
}

}  // namespace book
