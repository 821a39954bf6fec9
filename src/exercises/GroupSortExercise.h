#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "exercises/DragExercise.h"

namespace platform {
class Registry;
}

namespace book {

// The user sorts items into groups, dropping each onto one of its group's cells ch<g><j>.
// Cells refuse nothing: several items may lie on one, side by side. A failed judging
// keeps the items found right to their cells (dropped nowhere, they go back there);
// an item judged wrong, and every item at again, goes back to where it started.
class GroupSortExercise : public DragExercise {
public:
    struct Row {
        const char* symbol;
        int numOfChoose;                // cells per group
        std::vector<int> dragQuestion;  // the group of each item
        Protocol protocol;
    };

    static std::span<const Row> rows();
    static const Row* row_of(std::string_view symbol);
    static void bind_all(platform::Registry& registry);

    explicit GroupSortExercise(const Row& row);
    const Row& row() const { return row_; }

    int numOfChoose = 0;
    std::vector<int> dragQuestion;
    bool flagDrag = false;

    void init();
    void checkWords(platform::PointerEvent& e);
    // DragExercise::checkPostions, then every item that lies on a cell keeps to it.
    void checkPostions();
    void playAgain(platform::PointerEvent& e);

private:
    void enter();
    const Row& row_;
};

}  // namespace book
