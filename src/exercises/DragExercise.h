#pragma once

#include <memory>
#include <string>
#include <vector>

#include "exercises/Exercise.h"
#include "platform/Clip.h"

namespace book {

// What the five drag exercises share: items that the user carries onto targets, a
// release anywhere that drops the carried item, and the steps that send items home,
// lock them and free the targets. The items and targets are the exercise's own
// children, placed by the content; their places are in the exercise's coordinates.
//
// The families differ by a few options and by the order in which a drop visits the
// targets; each family fills the lists in its frame 1 script and calls these steps
// from its own handlers.
//
// Where targets take any number of items (no occupancy), the items that lie on one
// target share it side by side, each scaled down to its share of the target's width, so
// that none hides another and each can be picked up again. An item alone on its target
// lies on the target's origin at its own size. The shares lie within the target's box,
// so an item meets the target it lies on wherever its share puts it.
class DragExercise : public Exercise {
public:
    struct Options {
        bool occupancy = false;       // targets take one item; a press frees the item's target
        bool placed_look = false;     // a placed item shows frame 2, a loose one frame 1
        bool raise_on_press = false;  // the pressed item is drawn above every sibling
    };

    struct Item {
        std::weak_ptr<platform::Clip> clip;
        double xPos = 0;  // the home: where the item stood when init last ran
        double yPos = 0;
        int dropObj = -1;                    // the target (its place in the target list) it lies on, or -1
        std::weak_ptr<platform::Clip> line;  // the item's drawing layer, where it has one
        // Where a drop that meets no target puts the item instead of its home: a target,
        // or -1 for the home.
        int returnsTo = -1;
        double scaleX = 1, scaleY = 1;  // its own size, as the content gives it
    };

    struct Target {
        std::weak_ptr<platform::Clip> clip;
        bool Balnk = true;  // free
        // Without occupancy: the items lying on it, in the order they came.
        std::vector<int> lying;
    };

    DragExercise(const Protocol& protocol, Options options) : Exercise(protocol), options_(options) {}

    // The item list and the target list; an item's place is its number.
    std::vector<Item> DragArr;
    std::vector<Target> DropArr;
    // The places in DropArr in the order a drop visits them (a target may come twice).
    std::vector<int> scan;
    // The item pressed last; it stays set after the release.
    int currentObj = -1;

    platform::Clip* item(int k) const;
    platform::Clip* target(int t) const;
    // The item's box meets the clip's box, each where it lies now.
    bool meets(int k, const platform::Clip* other) const;
    bool meets_target(int k, int t) const { return meets(k, target(t)); }

    // --- the pointer
    void dragObj(platform::PointerEvent& e);
    void dropObj(platform::PointerEvent& e);

    // --- steps the families use
    void set_items(const std::string& base, int count);
    void set_targets(const std::vector<std::string>& names);
    void set_targets(const std::string& base, int count);
    // A drop visits targets 0 .. count-1, each once, in that order.
    void scan_in_order(int count);
    void record_home(int k);
    // The press handler, no pointer input for the item's children, the hand cursor on.
    void wire_item(int k);
    // Every item: home recorded and wired; with occupancy every target free.
    void wire_items();
    // Back home at its own size; the items it shared a target with close up.
    void send_home(int k);
    void lock(int k);
    void unlock(int k);
    // Every item home and movable again: the first steps of the again control.
    void send_all_home();
    void mark_all_free();
    // Every target free and every item's record cleared.
    void free_all();
    // The target the item records is marked free and the record cleared (none: nothing).
    void free_target_of(int k);
    // The target whose items include k (without occupancy), or -1.
    int lying_on(int k) const;

    // --- the try-again popup of a drag exercise, closed by its exitTry with removefeedBack
    void checkPostions();
    void removefeedBack(platform::PointerEvent& e);

    // --- the controls of the families that judge by checkBtn (checkWords) and start again
    // by againBtn (playAgain)
    // A right judging: the GoodPopup, checkBtn disarmed, againBtn armed with playAgain,
    // every item locked.
    void judged_right(platform::Handler playAgain);
    // The start of an again step: againBtn disarmed, then checkBtn.
    void disarm_check_and_again();

protected:
    // Called at a press once currentObj is set, before the item is raised and dragged.
    virtual void pressed(int /*k*/) {}
    // Called once the item follows the pointer, before the release handler is attached.
    virtual void drag_started(int /*k*/) {}

private:
    int number_of(const platform::Clip* c) const;
    // Takes the item off the target it lies on, and lays out what stays there.
    void leave_target(int k);
    // Puts the item on target t (last of its items, unless it lies there already).
    void join_target(int k, int t);
    // Puts the items lying on t side by side within it (one alone: on its origin).
    void lay_out(int t);
    void restore_size(int k);

    // Set by a press that took the item out of a shared target: where it then lay.
    bool picked_from_share_ = false;
    platform::Point picked_at_;

    Options options_;
};

}  // namespace book
