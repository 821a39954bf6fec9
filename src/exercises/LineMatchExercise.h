#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "exercises/DragExercise.h"

namespace platform {
class Registry;
}

namespace book {

// The user joins items to targets: each item drags a straight line from its home behind
// it, and the line stays where the item comes to rest. Item k is right only on target k.
// Each item owns a drawing layer for its line, made once and kept for the exercise's
// life; while the redraw is on, the layer of the item pressed last is drawn anew on
// every displayed frame where its line has moved.
class LineMatchExercise : public DragExercise {
public:
    struct Row {
        const char* symbol;
        int items;
        bool stops_clip;  // the frame 1 script stops the clip
        Protocol protocol;
    };

    static constexpr double kLineWidth = 3;
    static constexpr std::uint32_t kLineColour = 0x5BB78D;
    // Where the line layers go among the exercise's children: above the three lowest.
    static constexpr std::size_t kLineIndex = 3;

    static std::span<const Row> rows();
    static const Row* row_of(std::string_view symbol);
    static void bind_all(platform::Registry& registry);

    explicit LineMatchExercise(const Row& row);
    const Row& row() const { return row_; }

    bool flagDrag = false;
    std::weak_ptr<platform::Clip> lineSprite;

    void init();
    void drawLine();
    bool redrawing() const;
    void checkWords(platform::PointerEvent& e);
    // DragExercise::checkPostions, then the per-frame redraw stops.
    void checkPostions();
    void playAgain(platform::PointerEvent& e);

protected:
    void pressed(int k) override;
    void drag_started(int k) override;

private:
    void enter();
    void clear_line(int k);
    const Row& row_;
};

}  // namespace book
