/*
 * Turns animation progress into an eased value. Each curve clamps its progress to 0..1 first, and
 * a curve can be picked by name as a plain function pointer.
 */
#include "platform/Easing.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace platform {

double ease_linear(double t) { return std::clamp(t, 0.0, 1.0); }

double ease_out_elastic(double t) {
    t = std::clamp(t, 0.0, 1.0);
    // At t = 1 the formula below gives about 1.0005 (2^-10 times 0.5, plus 1), so the ends are
    // returned exactly.
    if (t == 0.0 || t == 1.0) return t;
    constexpr double period = 2.0 * std::numbers::pi / 3.0;
    return std::pow(2.0, -10.0 * t) * std::sin((t * 10.0 - 0.75) * period) + 1.0;
}

double ease_in(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t;
}

EasingFn easing_by_name(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "easeoutelastic") return ease_out_elastic;
    if (lower == "easein") return ease_in;
    return ease_linear;
}

}  // namespace platform
