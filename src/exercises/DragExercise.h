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
    };

    struct Target {
        std::weak_ptr<platform::Clip> clip;
        bool Balnk = true;  // free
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
    void send_home(int k);
    void lock(int k);
    void unlock(int k);
    // Every item home and movable again: the first steps of the again control.
    void send_all_home();
    void mark_all_free();
    // Every target free and every item's record cleared.
    void free_all();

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

    Options options_;
};

}  // namespace book
