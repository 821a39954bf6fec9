#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exercises/DragExercise.h"

namespace platform {
class Registry;
}

namespace book {

// The user drags items onto a field of cells; each item is right on any cell of its
// group. The grid names, per item (a column), the cells it is right on (the rows). A
// cell takes one item at a time, the pressed item is drawn on top, and a judging locks
// every item that lies right. The again control acts on press and closes the popups.
class GridDropExercise : public DragExercise {
public:
    struct Row {
        const char* symbol;
        int items;                           // col
        int cells;                           // drop0 .. drop<cells-1>
        std::vector<std::vector<int>> grid;  // row x col cell numbers
        std::vector<std::string> labels;     // dragTxtArr
        Protocol protocol;
    };

    static std::span<const Row> rows();
    static const Row* row_of(std::string_view symbol);
    static void bind_all(platform::Registry& registry);

    explicit GridDropExercise(const Row& row);
    const Row& table_row() const { return row_; }

    // --- fields; `dragArr` and the cells are the drag lists DragArr / DropArr.
    std::vector<std::string> dragTxtArr;
    std::vector<std::vector<int>> dropArr;  // the alternatives grid, cell numbers
    int row = 0;
    int col = 0;
    std::int32_t undefCount = 0;
    std::int32_t flagAllRight = 0;

    void init();
    void dropArrBlankTrue();
    void checkAnswer(platform::PointerEvent& e);
    void playAgain(platform::PointerEvent& e);

private:
    void enter();
    const Row& row_;
};

}  // namespace book
