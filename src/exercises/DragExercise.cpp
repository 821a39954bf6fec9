/*
 * Lets items be dragged onto targets and keeps track of which lies where. A press reaches dragObj,
 * which starts the stage's drag and listens for the release on the root; dropObj then tries the
 * targets in scan order and places the item or sends it back. With occupancy on, a target holds
 * one item, tracked by its Balnk flag and the item's dropObj; with it off, items share a target
 * through its lying list. Items, targets and scan must be set before the first drag, and items
 * before wire_items.
 */
#include "exercises/DragExercise.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/ChildRow.h"
#include "exercises/ArmedControl.h"
#include "platform/Stage.h"

namespace book {

using platform::EventType;

namespace {
constexpr double kShareGap = 4;  // between items that share a target, in the exercise's units
}  // namespace

// Gives nullptr for a number out of range and for a clip that is gone, so the -1 from number_of
// can be passed straight in.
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
        if (platform::Clip* c = ChildRow::child(*this, base, k)) {
            it.clip = c->handle();
            // This scale counts as the item's own size in restore_size and lay_out, so it must be
            // read before any sharing shrinks the item.
            it.scaleX = c->scale_x();
            it.scaleY = c->scale_y();
        }
        // Added even when the child is missing, so that index k stays equal to the number in the
        // child's name.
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

// dropObj keeps the last target the item meets in this order, so the order decides between targets
// that lie close together.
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
        // Home is wherever the item stands now, so wiring has to come before anything moves it.
        record_home(k);
        wire_item(k);
    }
    if (options_.occupancy) mark_all_free();
}

void DragExercise::send_home(int k) {
    if (platform::Clip* c = item(k)) {
        // Leaving first takes the item off the target's list, and the items that stay are laid out
        // again over the whole width.
        leave_target(k);
        restore_size(k);
        const auto& it = DragArr[static_cast<std::size_t>(k)];
        c->set_position(it.xPos, it.yPos);
    }
}

void DragExercise::restore_size(int k) {
    platform::Clip* c = item(k);
    if (!c) return;
    const auto& it = DragArr[static_cast<std::size_t>(k)];
    if (c->scale_x() != it.scaleX) c->set_scale_x(it.scaleX);
    if (c->scale_y() != it.scaleY) c->set_scale_y(it.scaleY);
}

// The first hit is enough, because join_target takes an item off its old list before adding it to
// another.
int DragExercise::lying_on(int k) const {
    for (std::size_t t = 0; t < DropArr.size(); ++t) {
        const auto& l = DropArr[t].lying;
        if (std::find(l.begin(), l.end(), k) != l.end()) return static_cast<int>(t);
    }
    return -1;
}

void DragExercise::leave_target(int k) {
    const int t = lying_on(k);
    if (t < 0) return;
    std::erase(DropArr[static_cast<std::size_t>(t)].lying, k);
    lay_out(t);
}

void DragExercise::join_target(int k, int t) {
    if (t < 0 || t >= static_cast<int>(DropArr.size())) return;
    // An item dropped on the target it already lies on keeps its place in the order; the layout
    // below still moves it back into its share.
    if (lying_on(k) != t) {
        leave_target(k);
        DropArr[static_cast<std::size_t>(t)].lying.push_back(k);
    }
    lay_out(t);
}

void DragExercise::lay_out(int t) {
    platform::Clip* tc = target(t);
    if (!tc) return;
    const auto& lying = DropArr[static_cast<std::size_t>(t)].lying;
    // A lone item takes its own size and the target's position, even if it is larger than the
    // target.
    if (lying.size() == 1) {
        restore_size(lying.front());
        if (platform::Clip* c = item(lying.front())) c->set_position(tc->x(), tc->y());
        return;
    }
    // Equal shares of the target's width, left to right in the order the items came;
    // each item as large as its share (less a small gap between neighbours) and the
    // target's height allow, never larger than its own size, centred in its share, its
    // top where it would lie alone (kept inside the target).
    const platform::Rect box = tc->local_transform().apply(tc->content_bounds());
    // With no items left the loop below makes no turns and this quotient goes unused.
    const double share = box.w / static_cast<double>(lying.size());
    // For a box 100 wide and two items, share is 50 and room 46. Shares of 8 or less give up the
    // gap, which would eat half of them or more.
    const double room = share > 2 * kShareGap ? share - kShareGap : share;
    for (std::size_t i = 0; i < lying.size(); ++i) {
        const int k = lying[i];
        platform::Clip* c = item(k);
        if (!c) continue;
        const auto& it = DragArr[static_cast<std::size_t>(k)];
        const platform::Rect own = c->content_bounds();
        const double w = own.w * it.scaleX, h = own.h * it.scaleY;
        // One factor serves both axes, so the item keeps its proportions. An item of 60 by 30 with
        // room 46 first gets 46/60, which leaves it 23 high; in a box 20 high the factor then
        // drops to 20/30.
        double f = 1;
        if (w > room && w > 0) f = room / w;
        if (h * f > box.h && h > 0) f = box.h / h;
        if (c->scale_x() != it.scaleX * f) c->set_scale_x(it.scaleX * f);
        if (c->scale_y() != it.scaleY * f) c->set_scale_y(it.scaleY * f);
        // That item is now 40 wide, so in a share of 50 it has 5 free on each side; as the second
        // item it starts at box.x + 55.
        const double left = box.x + share * static_cast<double>(i) + (share - w * f) / 2;
        // std::clamp needs its upper bound at or above the lower one, which std::max ensures even
        // if rounding leaves the item a shade taller than the box.
        const double top = std::clamp(tc->y() + own.y * it.scaleY, box.y, std::max(box.y, box.bottom() - h * f));
        // set_position places the clip's origin, not its top left corner, so the scaled offset of
        // its content is taken off.
        c->set_position(left - own.x * it.scaleX * f, top - own.y * it.scaleY * f);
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

// Balnk is true while a target is free.
void DragExercise::mark_all_free() {
    for (auto& t : DropArr) t.Balnk = true;
}

// Resets only the occupancy record; no item moves and the lying lists stay as they are.
void DragExercise::free_all() {
    mark_all_free();
    for (auto& it : DragArr) it.dropObj = -1;
}

// k must be a valid item number, as it is used as an index without a check. Clearing dropObj makes
// a second call free nothing.
void DragExercise::free_target_of(int k) {
    auto& it = DragArr[static_cast<std::size_t>(k)];
    if (it.dropObj >= 0 && it.dropObj < static_cast<int>(DropArr.size()))
        DropArr[static_cast<std::size_t>(it.dropObj)].Balnk = true;
    it.dropObj = -1;
}

void DragExercise::dragObj(platform::PointerEvent& e) {
    const int k = number_of(e.current_target);
    platform::Clip* c = item(k);
    if (!c) return;
    auto keep = c->handle();
    // dropObj takes the item from here, since its release is heard on the root and does not name
    // the item.
    currentObj = k;
    pressed(k);
    if (options_.raise_on_press && c->parent() == this) set_child_index(*c, num_children() - 1);
    // Picked out of a shared target, it comes back to its own size around the point the
    // pointer holds; the others keep their shares until the drop.
    picked_from_share_ = false;
    const int on = lying_on(k);
    if (on >= 0 && DropArr[static_cast<std::size_t>(on)].lying.size() > 1 && c->scale_x() != 0 && c->scale_y() != 0) {
        const platform::Point p = stage_to_local(stage().pointer());
        // ux and uy are the held point in the item's own units. With x 100, scale 0.5 and the
        // pointer at 110, ux is 20; back at scale 1 the item moves to x 90, and the same point
        // stays under the pointer.
        const double ux = (p.x - c->x()) / c->scale_x(), uy = (p.y - c->y()) / c->scale_y();
        restore_size(k);
        c->set_position(p.x - ux * c->scale_x(), p.y - uy * c->scale_y());
        picked_from_share_ = true;
        picked_at_ = {c->x(), c->y()};
    }
    stage().start_drag(*c);
    drag_started(k);
    // A release anywhere ends the drag, also over another clip or off the exercise.
    stage().root().on(EventType::Release, *this, "dropObj", [this](platform::PointerEvent& r) { dropObj(r); });
    if (options_.occupancy) {
        auto& it = DragArr[static_cast<std::size_t>(k)];
        // The old target is free as soon as the item is lifted, so the item can be dropped there
        // again; dropObj still remembers it until the drop.
        if (it.dropObj >= 0) {
            DropArr[static_cast<std::size_t>(it.dropObj)].Balnk = true;
            if (options_.placed_look) c->stop_at(1);
        }
    }
}

void DragExercise::dropObj(platform::PointerEvent&) {
    stage().stop_drag();
    // Detached before any return below, so one press is answered by one release.
    stage().root().off(EventType::Release, *this, "dropObj");
    platform::Clip* c = item(currentObj);
    if (!c) return;
    auto keep = c->handle();
    auto& it = DragArr[static_cast<std::size_t>(currentObj)];

    // Let go where it was picked up, grown over its neighbours: it goes back to its share.
    const bool unmoved =
        picked_from_share_ && std::abs(c->x() - picked_at_.x) < 1e-9 && std::abs(c->y() - picked_at_.y) < 1e-9;
    picked_from_share_ = false;
    // The item never left the target's lying list, so laying the target out again restores both
    // its size and its place.
    if (unmoved) {
        lay_out(lying_on(currentObj));
        return;
    }

    // No early exit: lying on one target the item may meet a later one, and moves on.
    std::vector<int> took;
    for (int t : scan) {
        platform::Clip* tc = target(t);
        if (!tc || !c->hit_test(*tc)) continue;
        auto& tg = DropArr[static_cast<std::size_t>(t)];
        if (options_.occupancy && !tg.Balnk) continue;
        if (options_.placed_look) c->stop_at(2);
        if (options_.occupancy) tg.Balnk = false;
        // The next hit test in this loop starts from this new position, not from where the pointer
        // let go.
        c->set_position(tc->x(), tc->y());
        it.dropObj = t;
        took.push_back(t);
    }
    // An item that met targets 0 and 2 ends on 2; target 0 was marked taken on the way and is
    // freed again here.
    if (options_.occupancy)
        for (int t : took)
            if (t != it.dropObj) DropArr[static_cast<std::size_t>(t)].Balnk = true;
    if (!options_.occupancy) {
        // The item joins the items of the target it ended on, or goes back onto the one
        // its family keeps it to.
        const int onto = !took.empty() ? it.dropObj : it.returnsTo;
        if (onto >= 0) {
            join_target(currentObj, onto);
            return;
        }
    }
    // The list decides, not dropObj, which may still hold the target of an earlier drop.
    if (!took.empty()) return;

    send_home(currentObj);
    // At home the item holds no target. If dropObj were kept, the next press on it would free a
    // target that another item may have taken by then.
    if (options_.occupancy && it.dropObj >= 0) {
        DropArr[static_cast<std::size_t>(it.dropObj)].Balnk = true;
        it.dropObj = -1;
    }
}

void DragExercise::checkPostions() {
    show_wrong_popup("removefeedBack", [this](platform::PointerEvent& e) { removefeedBack(e); });
}

void DragExercise::removefeedBack(platform::PointerEvent&) { close_wrong_popup("removefeedBack"); }

// Locks every item once the answer is right; send_all_home unlocks them.
void DragExercise::judged_right(platform::Handler playAgain) {
    show_good_popup("removegood", [this](platform::PointerEvent& e) { removegood(e); });
    if (platform::Clip* check = control("checkBtn")) ArmedControl::disarm(*check, *this, "checkWords");
    if (platform::Clip* again = control("againBtn"))
        ArmedControl::arm(*again, *this, "playAgain", std::move(playAgain));
    for (int k = 0; k < static_cast<int>(DragArr.size()); ++k) lock(k);
}

// The handler names must match those used for arming, or the handlers would stay attached.
void DragExercise::disarm_check_and_again() {
    if (platform::Clip* again = control("againBtn")) ArmedControl::disarm(*again, *this, "playAgain");
    if (platform::Clip* check = control("checkBtn")) ArmedControl::disarm(*check, *this, "checkWords");
}

}  // namespace book
