/*
 * Registers a script for frame 185 alone, which stops the animation and wires the play button; a
 * click there moves the parent, not this screen, to its frame 2.
 */
#include "shell/Intro.h"

namespace book {

using platform::EventType;
using platform::PointerEvent;

Intro::Intro() : HoverScreen(Form::Plain) {
    set_frame_script(kPlayFrame, [this] { frame185(); });
}

void Intro::frame185() {
    stop_at(kPlayFrame);
    open_pop();
    if (platform::Clip* play = child("play_btn")) {
        play->on(EventType::Click, *this, "Play_fun", [this](PointerEvent& e) { Play_fun(e); });
        play->set_hand_cursor(true);
        wire_hover(*play);
    }
}

void Intro::Play_fun(PointerEvent&) {
    if (platform::Clip* root = parent()) root->stop_at(2);
}

}  // namespace book
