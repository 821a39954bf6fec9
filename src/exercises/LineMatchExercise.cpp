/*
 * Runs a matching exercise in which a line follows each dragged item from its home. A press
 * selects that item's drawing layer and arms the check, and the start of a drag turns on a
 * per-frame redraw of the line. A check sends each wrong item home and wipes its line; after a
 * failure it also stops the redraw. The again step clears every line, returns the items and goes
 * through init once more.
 */
#include "exercises/LineMatchExercise.h"

#include <array>

#include "common/RowTable.h"
#include "exercises/ArmedControl.h"
#include "platform/Registry.h"
#include "platform/Stage.h"

namespace book {

namespace {

using WF = Exercise::WrongFrame;
using SS = Exercise::StartSound;

constexpr std::array<LineMatchExercise::Row, 3> kRows{{
    {"Symbol53copy15_323", 7, true, {9, WF::Counter, {-475, -404}, SS::Unit3, true}},
    {"Symbol54copy_345", 4, false, {9, WF::Counter, Exercise::kPopupPosition, SS::Unit3}},
    {"Symbol54copy6_356", 3, false, {9, WF::Counter, Exercise::kPopupPosition, SS::Unit3}},
}};

constexpr DragExercise::Options kOptions{.occupancy = true, .placed_look = false, .raise_on_press = false};
// The redraw is set, queried and cleared under this one key, so the three calls must keep using
// the same string.
constexpr const char* kRedraw = "drawLine";

}  // namespace

std::span<const LineMatchExercise::Row> LineMatchExercise::rows() { return kRows; }

const LineMatchExercise::Row* LineMatchExercise::row_of(std::string_view symbol) {
    return RowTable::find(rows(), symbol);
}

void LineMatchExercise::bind_all(platform::Registry& registry) { RowTable::bind<LineMatchExercise>(registry, rows()); }

LineMatchExercise::LineMatchExercise(const Row& row) : DragExercise(row.protocol, kOptions), row_(row) {
    set_frame_script(1, [this] { enter(); });
}

void LineMatchExercise::enter() {
    begin_exercise(row_.stops_clip);
    set_items("drag", row_.items);
    // There are as many targets as items, because item k belongs on target k and init uses one
    // index for both lists.
    set_targets("drop", row_.items);
    scan_in_order(row_.items);
    flagDrag = false;
    init();
}

void LineMatchExercise::init() {
    for (int k = 0; k < static_cast<int>(DragArr.size()); ++k) {
        record_home(k);
        auto& it = DragArr[static_cast<std::size_t>(k)];
        // init runs again after playAgain, so a layer that still exists is reused. The item holds
        // it only weakly; being a child of the exercise is what keeps it alive.
        if (it.line.expired()) {
            auto layer = stage().make_empty();
            // Without this a layer lying above an item could take the presses meant for it.
            layer->set_pointer_input(false);
            // The index is held to the number of children: with only two, the layer goes in at 2
            // instead of 3.
            add_child_at(layer, std::min(kLineIndex, num_children()));
            it.line = layer;
        }
        DropArr[static_cast<std::size_t>(k)].Balnk = true;
        wire_item(k);
    }
    if (platform::Clip* again = control("againBtn"))
        ArmedControl::arm(*again, *this, "playAgain", [this](platform::PointerEvent& e) { playAgain(e); });
}

// drawLine takes its layer from lineSprite but its end point from currentObj, so both must refer
// to the same item. The check is armed here and not in init, so nothing can be judged before a
// first press.
void LineMatchExercise::pressed(int k) {
    lineSprite = DragArr[static_cast<std::size_t>(k)].line;
    if (platform::Clip* check = control("checkBtn"))
        ArmedControl::arm(*check, *this, "checkWords", [this](platform::PointerEvent& e) { checkWords(e); });
}

void LineMatchExercise::drag_started(int) {
    stage().set_every_frame(*this, kRedraw, [this] { drawLine(); });
}

bool LineMatchExercise::redrawing() const { return stage().has_every_frame(*this, kRedraw); }

void LineMatchExercise::drawLine() {
    auto layer = lineSprite.lock();
    platform::Clip* c = item(currentObj);
    if (!layer || !c) return;
    const auto& it = DragArr[static_cast<std::size_t>(currentObj)];
    // The layer already shows this very line: drawing it again would change nothing on
    // screen, and a still page must not be drawn anew on every frame.
    const platform::Line line{
        {it.xPos, it.yPos}, {c->x(), c->y()}, kLineWidth, platform::Colour::from_rgb(kLineColour)};
    if (layer->lines().size() == 1) {
        const platform::Line& shown = layer->lines().front();
        if (shown.from.x == line.from.x && shown.from.y == line.from.y && shown.to.x == line.to.x &&
            shown.to.y == line.to.y && shown.width == line.width && shown.colour == line.colour)
            return;
    }
    // Clearing first replaces the old line, and keeps the layer at the single line that the
    // comparison above expects.
    layer->draw_clear();
    layer->draw_line_style(kLineWidth, kLineColour, 1.0);
    layer->draw_move_to(it.xPos, it.yPos);
    layer->draw_line_to(c->x(), c->y());
}

void LineMatchExercise::clear_line(int k) {
    if (auto layer = DragArr[static_cast<std::size_t>(k)].line.lock()) layer->draw_clear();
}

void LineMatchExercise::checkWords(platform::PointerEvent&) {
    flagDrag = true;
    for (int k = 0; k < static_cast<int>(DragArr.size()); ++k) {
        if (meets_target(k, k)) continue;
        send_home(k);
        clear_line(k);
        free_target_of(k);  // the target it lay on, not its own
        flagDrag = false;
    }
    if (!flagDrag) {
        checkPostions();
        return;
    }
    judged_right([this](platform::PointerEvent& e) { playAgain(e); });
}

// Stops the redraw after a failed judging; the next drag_started sets it again.
void LineMatchExercise::checkPostions() {
    DragExercise::checkPostions();
    stage().clear_every_frame(*this, kRedraw);
}

void LineMatchExercise::playAgain(platform::PointerEvent&) {
    disarm_check_and_again();
    for (int k = 0; k < static_cast<int>(DragArr.size()); ++k) {
        clear_line(k);
        send_home(k);
        DragArr[static_cast<std::size_t>(k)].dropObj = -1;
        unlock(k);
    }
    // The items must already be home here, since init records their homes anew and would otherwise
    // take a target's place for one.
    start_over("removefeedBack");
    init();
}

}  // namespace book
