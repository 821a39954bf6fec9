#pragma once

#include "platform/Geometry.h"

namespace platform {

// Where the stage lands in a window of another size: scaled by one factor for both
// axes (so it keeps its aspect) and centred, the rest of the window left as bars.
// Pure arithmetic, so the mapping of the pointer can be checked without a screen.
class Letterbox {
public:
    Letterbox() = default;
    Letterbox(double stage_w, double stage_h, int window_w, int window_h);

    double scale() const { return scale_; }
    // The stage's area in window pixels; whole pixels so its edges stay sharp.
    const Rect& viewport() const { return viewport_; }
    // Stage coordinates to window pixels, as a transform to compose clips under.
    Transform to_window() const { return {scale_, scale_, viewport_.x, viewport_.y}; }
    // Window pixels to stage coordinates; a point on a bar maps outside the stage.
    Point to_stage(Point window_point) const;

private:
    double scale_ = 1;
    Rect viewport_;
};

}  // namespace platform
