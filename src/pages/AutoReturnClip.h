#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/Clip.h"
#include "platform/Timer.h"

namespace platform {
class Registry;
}

namespace book {

// A two-state clip that goes back to its idle look by itself: from each entry to its
// frame 2 it counts whole seconds, and at `returnSeconds` it returns to frame 1 and stops
// there. Entering frame 1 earlier ends the count. Nothing in the book names it: whatever
// sends it to frame 2 (a read button's mark, its own timeline) starts the count.
class AutoReturnClip : public platform::Clip {
public:
    struct Row {
        const char* name;  // the clip's symbol
        int returnSeconds;
    };

    static std::span<const Row> rows();
    static const Row* row_of(std::string_view symbol);
    static void bind_all(platform::Registry& registry);

    explicit AutoReturnClip(const Row& row);
    const Row& row() const { return row_; }

    // --- fields
    std::shared_ptr<platform::Timer> everySecond;  // none before the first entry to frame 2
    int seconds = 0;
    const int returnSeconds;

    // --- operations
    void update();

private:
    void idle();
    void count();

    const Row& row_;
};

}  // namespace book
