#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exercises/SelectExercise.h"

namespace platform {
class Registry;
}

namespace book {

// One choice per row: rows of two choices ch<q>1, ch<q>2 (instances of the unit's
// selector symbol). A pick is shown by the row's highlight, a selector made by the
// exercise on its highlight frame, laid over the picked choice. The judging takes the
// highlight off every wrong or unpicked row. Plays and stops no sound of its own.
// The eight exercises of the book are this one class with a row each.
class ChoiceRowsExercise : public SelectExercise {
public:
    struct Row {
        const char* symbol;
        Protocol protocol;
        const char* selector;    // the unit's selector symbol
        std::vector<int> right;  // the right choice (1 or 2) of rows 1 ..
        int highlight_frame;
    };

    static std::span<const Row> rows();
    static const Row* row_of(std::string_view symbol);
    static void bind_all(platform::Registry& registry);
    // "ch" + row + choice
    static std::string choice_name(unsigned row, unsigned choice);

    explicit ChoiceRowsExercise(const Row& row);
    const Row& row() const { return row_; }

    // --- fields
    unsigned numOfQuestion = 0;
    unsigned numOfChoices = 2;
    std::vector<int> rightAns;
    std::vector<std::optional<int>> yourAns;  // entry q-1: the last pick of row q, if any
    bool flag = false;

    // --- operations
    void init();
    void creatSelectors(unsigned q);
    void selectAnswer(platform::PointerEvent& e);
    void finalResult(platform::PointerEvent& e);
    void PlayAgain(platform::PointerEvent& e) override;
    void removeAround();

private:
    void enter();

    const Row& row_;
};

}  // namespace book
