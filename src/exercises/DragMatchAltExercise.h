#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "exercises/DragExercise.h"

namespace platform {
class Registry;
}

namespace book {

// A drag-match in which some items are right on either of two targets. Targets refuse
// nothing (several items may lie on one), items keep their look, and the check and again
// controls wake only at the first press on an item.
class DragMatchAltExercise : public DragExercise {
public:
    static constexpr int kItems = 6;
    using Targets = std::array<int, kItems>;  // a target number per item place

    struct Row {
        const char* symbol;
        // An item at place k is right where its box meets target k of any of these.
        Targets DropArrN, DropArrNN, DropArrNNN;
        Protocol protocol;
    };

    static std::span<const Row> rows();
    static const Row* row_of(std::string_view symbol);
    static void bind_all(platform::Registry& registry);

    explicit DragMatchAltExercise(const Row& row);
    const Row& row() const { return row_; }

    bool flagDrag = false;
    // The items in judging order; the same six as DragArr.
    std::vector<int> DragArrN;

    void init();
    void checkWords(platform::PointerEvent& e);
    void playAgain(platform::PointerEvent& e);

protected:
    void pressed(int k) override;

private:
    void enter();
    bool right_at(int place) const;
    const Row& row_;
};

}  // namespace book
