/*
 * Holds the popup and button steps shared by the picking exercises. A failed judging goes to
 * numberOfTry and a right one to judged_right, while againBtn leads to the PlayAgain of the
 * derived class.
 */
#include "exercises/SelectExercise.h"

#include "exercises/ArmedControl.h"

namespace book {

using Input = ArmedControl::Input;

void SelectExercise::numberOfTry() {
    show_wrong_popup("removeTry", [this](platform::PointerEvent& ev) { removeTry(ev); });
}

// The name must match the one given to show_wrong_popup.
void SelectExercise::removeTry(platform::PointerEvent&) { close_wrong_popup("removeTry"); }

void SelectExercise::createRefreshBtn() {
    if (platform::Clip* again = child("againBtn"))
        ArmedControl::arm(
            *again, *this, "PlayAgain", [this](platform::PointerEvent& e) { PlayAgain(e); }, Input::Switch);
}

void SelectExercise::removeRefreshBtn() {
    if (platform::Clip* again = child("againBtn")) ArmedControl::disarm(*again, *this, "PlayAgain", Input::Switch);
}

// checkBtn is disarmed under the name finalResult, so a family must arm it under that name too.
void SelectExercise::judged_right() {
    show_good_popup("removegood", [this](platform::PointerEvent& ev) { removegood(ev); });
    if (platform::Clip* check = child("checkBtn")) ArmedControl::disarm(*check, *this, "finalResult", Input::Switch);
    createRefreshBtn();
}

}  // namespace book
