/*
 * Sets up the window, the exit button and the exit confirmation in frame 1, and merely stops in
 * frame 2. The confirmation is made ahead of need and kept in Exit_mc; the exit button adds it as
 * a child, "No" removes it again, and "Yes" quits through the window service.
 */
#include "shell/RootScreen.h"

#include "platform/Stage.h"
#include "platform/WindowService.h"

namespace book {

using platform::EventType;
using platform::PointerEvent;

RootScreen::RootScreen() : HoverScreen(Form::Plain) {
    set_frame_script(1, [this] { frame1(); });
    set_frame_script(2, [this] { frame2(); });
}

void RootScreen::frame1() {
    stage().window().set_fullscreen();
    stage().window().set_focus_rect(false);
    stop_at(1);
    open_pop();
    if (platform::Clip* exit = child("exit_btn")) {
        exit->on(EventType::Click, *this, "Exit_", [this](PointerEvent& e) { Exit_(e); });
        exit->set_hand_cursor(true);
        wire_hover(*exit);
    }
    // Exit_mc owns the confirmation while it is not a child, so it survives noFun and can be
    // opened again. A further run of this script replaces it with a new one.
    Exit_mc = stage().make("Exit_mov");
    Exit_mc->set_position(0, 0);
}

void RootScreen::frame2() { stop_at(2); }

void RootScreen::Exit_(PointerEvent&) {
    if (!Exit_mc) return;
    add_child(Exit_mc);
    platform::Clip* no = Exit_mc->child("no_mc");
    platform::Clip* yes = Exit_mc->child("yes_mc");
    // Closed with "No" under the pointer, "No" got no roll-out and kept its swell.
    if (no) rest(*no);
    if (yes) rest(*yes);
    if (no) wire_hover(*no);
    if (yes) wire_hover(*yes);
    if (no) no->on(EventType::Click, *this, "noFun", [this](PointerEvent& e) { noFun(e); });
    if (yes) yes->on(EventType::Click, *this, "yesFun", [this](PointerEvent& e) { yesFun(e); });
    if (yes) yes->set_hand_cursor(true);
    if (no) no->set_hand_cursor(true);
}

void RootScreen::noFun(PointerEvent&) {
    // The parent check makes a "No" that arrives after closing do nothing.
    if (Exit_mc && Exit_mc->parent() == this) remove_child(*Exit_mc);
}

void RootScreen::yesFun(PointerEvent&) { stage().window().quit(); }

}  // namespace book
