/*
 * Runs one unit's pages: arrows step a frame, tabs jump to a section's label, and both then bring
 * the arrows and tabs in line with the frame reached. The frame 1 script opens the click sound,
 * starts the first narration and wires the controls. Arrow steps ask the row whether to narrate,
 * while a tab press silences the sound and starts none. The current frame is the state that the
 * narration, the dimming and the lit tab are worked out from.
 */
#include "shell/UnitPager.h"

#include <vector>

#include "common/ChildRow.h"
#include "common/DimmedControl.h"
#include "common/SoundSlot.h"
#include "common/TwoStateButton.h"
#include "platform/Stage.h"
#include "shell/PagerArrows.h"

namespace book {

using platform::EventType;
using platform::PointerEvent;

namespace {
constexpr int kTabs = 3;
}

std::span<const UnitPager::Row> UnitPager::rows() {
    // The pagers hold references into this table, so it has to outlive them. With limit 13 and
    // silent frame 2, unit 5 narrates steps onto frames 1 and 3 to 12.
    static const std::vector<Row> table = {
        {"Unit5_A", 5, 13, {2}}, {"Unit6_A", 6, 11, {2}}, {"Unit7_A", 7, 13, {2, 3}},
        {"Unit8_A", 8, 10, {2}}, {"Unit9_A", 9, 8, {2}},
    };
    return table;
}

// File numbers run one behind the frames: unit 5, frame 3 gives "AllUn/un5/sounds/menu_a2.mp3".
std::string UnitPager::narration_path(int unit, int frame) {
    return "AllUn/un" + std::to_string(unit) + "/sounds/menu_a" + std::to_string(frame - 1) + ".mp3";
}

const std::string& UnitPager::click_path() {
    static const std::string path = "AllUn/effect/button.mp3";
    return path;
}

UnitPager::UnitPager(const Row& row) : row_(row) {
    set_frame_script(1, [this] { frame1(); });
}

void UnitPager::frame1() {
    stop_at(1);
    reset_color();
    // Opened once here and replayed by play_click() at every step.
    myExternalSound = stage().sound().open(click_path());
    loadSound();
    initi();
}

void UnitPager::initi() {
    PagerArrows::wire(
        *this, *this, [this](PointerEvent& e) { nextFun(e); }, [this](PointerEvent& e) { backFun(e); });
    for (int i = 0; i < kTabs; ++i) {
        platform::Clip* tab = ChildRow::child(*this, "btn", i);
        if (!tab) continue;
        tab->on(EventType::Press, *this, "threeButton", [this](PointerEvent& e) { threeButton(e); });
        tab->set_hand_cursor(true);
        TwoStateButton::idle(*tab);
    }
    // Lit after the loop, which has just set the tabs idle.
    if (platform::Clip* first = ChildRow::child(*this, "btn", 0)) TwoStateButton::lit(*first);
}

void UnitPager::loadSound() {
    stage().sound().stop_all();
    SoundSlot(titleSound, titleChannel).play(stage().sound(), narration_path(row_.unit, current_frame()));
}

// loadSound() stops every sound first, so a click started just before is heard only on a page
// without narration, such as frame 2 of unit 5.
void UnitPager::narration_rule() {
    if (row_.narrates(current_frame())) loadSound();
}

void UnitPager::play_click() {
    if (myExternalSound) myChannel = stage().sound().play(myExternalSound);
}

void UnitPager::tabs_idle() {
    for (int i = 0; i < kTabs; ++i)
        if (platform::Clip* tab = ChildRow::child(*this, "btn", i)) TwoStateButton::idle(*tab);
}

int UnitPager::light_section_tab() {
    // The number after "fr" in the label is also the tab's position: "fr1" lights btn1. A negative
    // number means no section label, and no tab is lit.
    const int n = ChildRow::number(current_label(), "fr");
    if (n < 0) return n;
    if (platform::Clip* tab = ChildRow::child(*this, "btn", n)) TwoStateButton::lit(*tab);
    return n;
}

void UnitPager::nextFun(PointerEvent&) {
    platform::Clip* back = child("back_mc");
    platform::Clip* next = child("next_mc");
    stage().sound().stop_all();
    if (back) back->set_hand_cursor(true);
    if (next) next->set_hand_cursor(true);
    // Everything below reads the current frame, so the step has to come first.
    stop_at(current_frame() + 1);
    play_click();
    narration_rule();
    if (on_last_frame() && next) DimmedControl::dim(*next, set_brightness(DimmedControl::kDimBrightness));
    if (current_frame() != 1 && back) DimmedControl::enable(*back, set_brightness(0));
    // light_section_tab() only lights, so the tab of the section just left must be put out before
    // it.
    tabs_idle();
    currentButtonNum1 = light_section_tab();
}

void UnitPager::backFun(PointerEvent&) {
    stage().sound().stop_all();
    stop_at(current_frame() - 1);
    play_click();
    narration_rule();
    platform::Clip* next = child("next_mc");
    if (!on_last_frame() && next) DimmedControl::enable(*next, set_brightness(0));
    tabs_idle();
    currentButtonNum2 = light_section_tab();
}

void UnitPager::threeButton(PointerEvent& e) {
    platform::Clip& tab = *e.current_target;
    currentButton = tab.weak_from_this();
    currentButtonNum = ChildRow::number(tab.name(), "btn");
    stage().sound().stop_all();
    tabs_idle();
    TwoStateButton::lit(tab);
    // The tab's name supplies the label: "btn2" gives 2 and so "fr2".
    stop_at("fr" + std::to_string(currentButtonNum));
    platform::Clip* back = child("back_mc");
    platform::Clip* next = child("next_mc");
    // A jump can leave either end or land on one, so both arrows are enabled first and then dimmed
    // again where the new frame is the first or the last.
    if (next) DimmedControl::enable(*next, set_brightness(0));
    if (back) DimmedControl::enable(*back, set_brightness(0));
    if (on_last_frame() && next) DimmedControl::dim(*next, set_brightness(DimmedControl::kDimBrightness));
    if (current_frame() == 1 && back) DimmedControl::dim(*back, set_brightness(DimmedControl::kDimBrightness));
}

}  // namespace book
