/*
 * Answers timeline questions from stored data: a placement's look on a frame and the label that
 * applies there.
 */
#include "platform/Symbol.h"

namespace platform {

Look Placement::look_at(int frame) const {
    if (!end || last <= first) return start;
    // With first 1 and last 5, frame 2 gives t = 0.25; the check above rules out a zero divisor.
    const double t = std::clamp(static_cast<double>(frame - first) / (last - first), 0.0, 1.0);
    auto mix = [t](double a, double b) { return a + (b - a) * t; };
    return {mix(start.x, end->x), mix(start.y, end->y), mix(start.scale_x, end->scale_x),
            mix(start.scale_y, end->scale_y), mix(start.alpha, end->alpha)};
}

std::optional<int> Symbol::frame_of(const std::string& label) const {
    for (const auto& [frame, name] : labels)
        if (name == label) return frame;
    return std::nullopt;
}

std::string Symbol::label_in_force(int frame) const {
    // The first label past the frame; the entry before it, if there is one, is in force.
    auto it = labels.upper_bound(frame);
    if (it == labels.begin()) return {};
    return std::prev(it)->second;
}

}  // namespace platform
