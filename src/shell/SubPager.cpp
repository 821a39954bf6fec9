/*
 * Turns the frames of a small sequence by its two arrows. The frame 1 script resets the colour,
 * silences everything and has PagerArrows wire the handlers; from then on nextFun and backFun step
 * a frame, play the click and adjust the arrows.
 */
#include "shell/SubPager.h"

#include <vector>

#include "common/DimmedControl.h"
#include "platform/Stage.h"
#include "shell/PagerArrows.h"

namespace book {

using platform::PointerEvent;

std::span<const SubPager::Row> SubPager::rows() {
    // Static because the returned span points into it and a SubPager keeps a reference to its row.
    static const std::vector<Row> table = {
        {"Symbol3copy8_34", true},
        {"Symbol4copy6copy3_273", false},
    };
    return table;
}

const std::string& SubPager::click_path() {
    static const std::string path = "sounds/effect/button.mp3";
    return path;
}

SubPager::SubPager(const Row& row) : row_(row) {
    set_frame_script(1, [this] { frame1(); });
}

void SubPager::frame1() {
    stop_at(1);
    reset_color();
    stage().sound().stop_all();
    initi();
}

void SubPager::initi() {
    PagerArrows::wire(
        *this, *this, [this](PointerEvent& e) { nextFun(e); }, [this](PointerEvent& e) { backFun(e); });
}

// Opened anew from its file at every step; neither the sound nor its channel is kept.
void SubPager::play_click() {
    auto& sound = stage().sound();
    sound.play(sound.open(click_path()));
}

void SubPager::nextFun(PointerEvent&) {
    // A row with false here lets sounds already playing run on under the click. Either way the
    // stop comes before play_click, or it would cut the click too.
    if (row_.stopsAllOnNext) stage().sound().stop_all();
    play_click();
    platform::Clip* back = child("back_mc");
    platform::Clip* next = child("next_mc");
    if (back) back->set_hand_cursor(true);
    if (next) next->set_hand_cursor(true);
    // The step comes before the tests, which judge the frame arrived at: with 4 frames, a step
    // from 3 to 4 dims the next arrow.
    stop_at(current_frame() + 1);
    if (current_frame() == total_frames() && next)
        DimmedControl::dim(*next, set_brightness(DimmedControl::kDimBrightness));
    if (current_frame() != 1 && back) DimmedControl::enable(*back, set_brightness(0));
}

void SubPager::backFun(PointerEvent&) {
    // The back arrow is not dimmed in this method; that belongs to PagerArrows::wire, called from
    // the frame 1 script.
    stop_at(current_frame() - 1);
    stage().sound().stop_all();
    play_click();
    platform::Clip* next = child("next_mc");
    if (current_frame() != total_frames() && next) DimmedControl::enable(*next, set_brightness(0));
}

}  // namespace book
