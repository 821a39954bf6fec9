#pragma once

#include <memory>

#include "common/HoverScreen.h"

namespace book {

// The outermost screen: frame 1 shows the intro, frame 2 the menus. Its frame 1 script
// is where the application starts (and starts over on every return to the intro).
// The exit button opens a confirmation that quits or closes.
class RootScreen : public HoverScreen {
public:
    RootScreen();

    // The confirmation, made by the frame 1 script; a child only while it is open.
    std::shared_ptr<platform::Clip> Exit_mc;

    void Exit_(platform::PointerEvent& e);
    void noFun(platform::PointerEvent& e);
    void yesFun(platform::PointerEvent& e);

private:
    void frame1();
    void frame2();
};

}  // namespace book
