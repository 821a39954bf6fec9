/*
 * Fills the unit buttons with numbers and titles and passes the user's choice on to the unit host.
 * A press stores the button's number in currentClickedUnitNum, plays the matching title sound and
 * moves the parent to frame 2, where UnitHost reads that number back. The home button goes one
 * level further up and sends the parent's parent to frame 1.
 */
#include "shell/UnitsMenu.h"

#include "common/ChildRow.h"
#include "common/SoundSlot.h"
#include "platform/Stage.h"

namespace book {

using platform::EventType;
using platform::PointerEvent;

std::string UnitsMenu::title_path(int k) {
    return "AllUn/un" + std::to_string(k) + "/sounds/unit" + std::to_string(k) + ".mp3";
}

UnitsMenu::UnitsMenu() : HoverScreen(Form::Lit) {
    set_frame_script(1, [this] { frame1(); });
}

void UnitsMenu::frame1() {
    stop_at(1);
    // unitNum and the title list come from the same array, so the index init() passes to at()
    // stays in range. Both must be set before init() runs.
    unitNum = static_cast<int>(kUnitTitles.size());
    open_pop();
    allUnitsTitle.assign(kUnitTitles.begin(), kUnitTitles.end());
    countact_();
    init();
}

void UnitsMenu::countact_() {
    if (!parent()) return;
    if (platform::Clip* badge = parent()->child("exitBtn"))
        stage().tween(*badge, platform::TweenProperty::Alpha, 1, 2, "easeIN");
}

void UnitsMenu::init() {
    for (int i = 0; i < unitNum; ++i) {
        platform::Clip* btn = ChildRow::child(*this, "btn", i);
        if (!btn) continue;
        btn->on(EventType::Press, *this, "navgationUnits", [this](PointerEvent& e) { navgationUnits(e); });
        btn->set_hand_cursor(true);
        btn->set_children_pointer_input(false);
        wire_hover(*btn);
        // Position 0 shows "5" and position 4 shows "9".
        if (platform::Clip* number = btn->child("txt0")) number->set_text(std::to_string(i + kFirstUnit));
        if (platform::Clip* title = btn->child("txt1")) title->set_text(allUnitsTitle.at(static_cast<std::size_t>(i)));
    }
    if (platform::Clip* home = child("home_btn")) {
        home->on(EventType::Click, *this, "Play_fun", [this](PointerEvent& e) { Play_fun(e); });
        home->set_hand_cursor(true);
        wire_hover(*home);
    }
}

void UnitsMenu::navgationUnits(PointerEvent& e) {
    platform::Clip& pressed = *e.current_target;
    currentClickedUnit = pressed.weak_from_this();
    // Pressing "btn2", which shows 7, records 3. The number must be stored before loadSound()
    // builds its path from it, here "AllUn/un3/sounds/unit3.mp3", and before the parent changes
    // frame.
    currentClickedUnitNum = ChildRow::number(pressed.name(), "btn") + 1;
    loadSound();
    if (parent()) parent()->stop_at(2);
}

void UnitsMenu::loadSound() {
    stage().sound().stop_all();
    SoundSlot(titleSound, titleChannel).play(stage().sound(), title_path(currentClickedUnitNum));
}

void UnitsMenu::Play_fun(PointerEvent&) {
    if (parent() && parent()->parent()) parent()->parent()->stop_at(1);
}

}  // namespace book
