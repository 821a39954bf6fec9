/*
 * Fits the stage into the window by the smaller axis ratio and maps window points back through the
 * same offset and scale.
 */
#include "platform/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace platform {

Letterbox::Letterbox(double stage_w, double stage_h, int window_w, int window_h) {
    if (stage_w <= 0 || stage_h <= 0 || window_w <= 0 || window_h <= 0) {
        // The scale stays 1, so to_stage never divides by zero.
        viewport_ = {0, 0, std::max(0, window_w) * 1.0, std::max(0, window_h) * 1.0};
        return;
    }
    // 800x600 in 1920x1080: min(2.4, 1.8) gives 1440x1080 at x 240.
    scale_ = std::min(window_w / stage_w, window_h / stage_h);
    const double w = std::round(stage_w * scale_);
    const double h = std::round(stage_h * scale_);
    viewport_ = {std::floor((window_w - w) / 2), std::floor((window_h - h) / 2), w, h};
}

Point Letterbox::to_stage(Point p) const { return {(p.x - viewport_.x) / scale_, (p.y - viewport_.y) / scale_}; }

}  // namespace platform
