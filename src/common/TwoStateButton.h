#pragma once

namespace platform {
class Clip;
}

namespace book {

// A button whose frame 1 is its idle look and frame 2 its lit (pressed, chosen,
// hovered) look. It rests on the frame it is sent to.
class TwoStateButton {
public:
    static constexpr int kIdleFrame = 1;
    static constexpr int kLitFrame = 2;

    static void idle(platform::Clip& button);
    static void lit(platform::Clip& button);
};

}  // namespace book
