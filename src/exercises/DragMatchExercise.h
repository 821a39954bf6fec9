#pragma once

#include <span>
#include <string_view>

#include "exercises/DragExercise.h"

namespace platform {
class Registry;
}

namespace book {

// The user drags each item drag<k> onto its own target drop<k>. A target takes one item
// at a time, a placed item shows its frame 2, and the check sends every wrong item home.
// Eleven exercises of the book are this class; they differ in their number of items and
// their unit.
class DragMatchExercise : public DragExercise {
public:
    struct Row {
        const char* symbol;
        int items;
        Protocol protocol;
    };

    static std::span<const Row> rows();
    static const Row* row_of(std::string_view symbol);
    static void bind_all(platform::Registry& registry);

    explicit DragMatchExercise(const Row& row);
    const Row& row() const { return row_; }

    bool flagDrag = false;  // the last judging found every item right

    void init();
    void checkWords(platform::PointerEvent& e);
    void playAgain(platform::PointerEvent& e);

private:
    void enter();
    const Row& row_;
};

}  // namespace book
