#pragma once

#include <string_view>

namespace platform {

using EasingFn = double (*)(double);

// Each curve maps progress t in [0, 1] to a value with ease(0) == 0 and ease(1) == 1.
double ease_linear(double t);
// Overshoots and settles with a few damped swings: the swell of a hovered button.
double ease_out_elastic(double t);
// Starts slowly and speeds up (quadratic).
double ease_in(double t);

// "easeoutelastic" and "easeIN", matched without regard to case; anything else is linear.
EasingFn easing_by_name(std::string_view name);

}  // namespace platform
