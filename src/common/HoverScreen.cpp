/*
 * Gives a screen's buttons a swell, an optional lit look and a pop sound under the pointer.
 * open_pop loads the sound that over plays, and until it has run a roll-over stays silent. Both
 * handlers leave the control they ran for in currentClicked, as a weak reference that does not
 * keep it alive.
 */
#include "common/HoverScreen.h"

#include "common/TwoStateButton.h"
#include "platform/Stage.h"

namespace book {

namespace {
constexpr double kSwollen = 1.1;
constexpr const char* kEasing = "easeoutelastic";

// Both axes get the same tween, so the button keeps its proportions while it swells.
void scale_to(platform::Stage& stage, platform::Clip& c, double to, double seconds) {
    stage.tween(c, platform::TweenProperty::ScaleX, to, seconds, kEasing);
    stage.tween(c, platform::TweenProperty::ScaleY, to, seconds, kEasing);
}
}  // namespace

const std::string& HoverScreen::pop_path() {
    static const std::string path = "AllUn/effect/pop.mp3";
    return path;
}

void HoverScreen::open_pop() {
    addSoundArray0 = {pop_path()};
    mySound0 = stage().sound().open(addSoundArray0[0]);
}

void HoverScreen::wire_hover(platform::Clip& control) {
    control.on(platform::EventType::RollOver, *this, "over", [this](platform::PointerEvent& e) { over(e); });
    control.on(platform::EventType::RollOut, *this, "out", [this](platform::PointerEvent& e) { out(e); });
}

void HoverScreen::rest(platform::Clip& control) {
    // A tween of no length replaces the running one and ends where the control is set now.
    scale_to(stage(), control, 1.0, 0.0);
    control.set_scale_x(1.0);
    control.set_scale_y(1.0);
    if (form_ == Form::Lit) TwoStateButton::idle(control);
}

void HoverScreen::over(platform::PointerEvent& e) {
    platform::Clip& control = *e.current_target;
    currentClicked = control.weak_from_this();
    scale_to(stage(), control, kSwollen, 1.0);
    if (form_ == Form::Lit) {
        TwoStateButton::lit(control);
        // Has to come before the pop is started below, or it would cut that pop as well.
        stage().sound().stop_all();
    }
    if (mySound0) myChannel0 = stage().sound().play(mySound0);
}

void HoverScreen::out(platform::PointerEvent& e) {
    platform::Clip& control = *e.current_target;
    currentClicked = control.weak_from_this();
    scale_to(stage(), control, 1.0, 0.5);
    if (form_ == Form::Lit) TwoStateButton::idle(control);
}

}  // namespace book
