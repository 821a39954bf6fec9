#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exercises/SelectExercise.h"

namespace platform {
class Registry;
}

namespace book {

// Tick every right item: items ch1 .. ch<N> (frame 1 unticked, frame 2 ticked), judged
// right exactly when the ticked set is the set of right items. After a failure the
// wrong picks are unticked and the right ones stay; the again step silences every sound
// and starts afresh. The seven exercises of the book are this one class with a row each.
class MultiSelectExercise : public SelectExercise {
public:
    struct Row {
        const char* symbol;
        Protocol protocol;
        unsigned numOfQuestion;  // one more than the number of items
        std::vector<int> right;  // the numbers of the right items
    };

    static std::span<const Row> rows();
    static const Row* row_of(std::string_view symbol);
    static void bind_all(platform::Registry& registry);

    explicit MultiSelectExercise(const Row& row);
    const Row& row() const { return row_; }

    // --- fields
    unsigned numOfQuestion = 0;
    std::vector<std::string> rightAns;
    std::vector<std::string> yourAns;  // in the order ticked, each name once
    std::vector<std::string> yourAns_ch;
    bool flag = false;

    // --- operations
    void init();
    void select(platform::PointerEvent& e);
    void finalResult(platform::PointerEvent& e);
    void PlayAgain(platform::PointerEvent& e) override;

private:
    void enter();
    std::string item_name(unsigned i) const { return "ch" + std::to_string(i); }

    const Row& row_;
};

}  // namespace book
