#pragma once

#include "platform/Clip.h"

namespace book {

// The one colour adjustment a pager (or a page) keeps for the arrows it dims and
// enables. The owner changes its brightness and hands out a copy, which the caller
// applies to the arrow.
class ColourOwner {
public:
    platform::ColourAdjust color;

    platform::ColourAdjust set_brightness(double v = 0);
    // A fresh adjustment at brightness 0, as when the owner starts over.
    void reset_color() { color = platform::ColourAdjust{}; }
};

}  // namespace book
