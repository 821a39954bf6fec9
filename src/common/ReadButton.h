#pragma once

#include <functional>
#include <string>

#include "platform/Clip.h"

namespace book {

// A two-state button (frame 1 idle, frame 2 lit) in a row of its owner's children named
// by a base word and a number from 0: read0, read1, ... When its event comes, one voice
// replaces every other: all sounds stop, the owner resets its rows, the button marks
// itself and the owner plays the button's sound through its read slot.
//
// The owner decides the event, which rows it resets (and what else), the mark, and the
// file the sound comes from.
class ReadButton {
public:
    enum class Mark {
        Lit,      // sent to frame 2 and stopped
        Animate,  // set playing on from frame 1, where the reset left it
    };

    struct Steps {
        std::string base;  // "read", "par", ...
        std::function<void(unsigned number, platform::Clip& button)> store;
        std::function<void()> reset;
        Mark mark = Mark::Lit;
        std::function<void()> play;
    };

    // One member: `handler` on `event`, the hand cursor on, and no pointer input for the
    // button's own children, so a hit anywhere on it reaches the button itself.
    static void wire(platform::Clip& owner, platform::Clip& button, platform::EventType event,
                     const std::string& handler_name, platform::Handler handler);
    // Members base0 .. base<count-1> among the owner's children; a missing one is skipped.
    static void wire_row(platform::Clip& owner, const std::string& base, unsigned count, platform::EventType event,
                         const std::string& handler_name, const platform::Handler& handler);
    // Every member back to frame 1, stopped.
    static void reset_row(platform::Clip& owner, const std::string& base, unsigned count);

    // The steps of one event on `button`, in their order.
    static void act(platform::Clip& button, const Steps& steps);
};

}  // namespace book
