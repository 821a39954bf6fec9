#pragma once

#include "common/HoverScreen.h"

namespace book {

// The intro: an animation that plays from its frame 1 whenever it is shown and rests
// on its last frame, where the play button starts to work and leads to the menus.
// Bound to the content symbol korbeni1MU43_1, the name the content and the scenario paths use.
class Intro : public HoverScreen {
public:
    static constexpr int kPlayFrame = 185;

    Intro();

    void Play_fun(platform::PointerEvent& e);

private:
    void frame185();
};

}  // namespace book
