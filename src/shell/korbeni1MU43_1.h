#pragma once

#include "common/HoverScreen.h"

namespace book {

// The intro: an animation that plays from its frame 1 whenever it is shown and rests
// on its last frame, where the play button starts to work and leads to the menus.
class korbeni1MU43_1 : public HoverScreen {
public:
    static constexpr int kPlayFrame = 185;

    korbeni1MU43_1();

    void Play_fun(platform::PointerEvent& e);

private:
    void frame185();
};

}  // namespace book
