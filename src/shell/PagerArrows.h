#pragma once

#include "common/ColourOwner.h"
#include "platform/Clip.h"

namespace book {

// The next and back arrows (next_mc, back_mc) that the unit pagers and the sub-pagers
// wire alike: both take the hand cursor, the back arrow is dimmed on frame 1 in the
// pager's own colour, and a click runs the pager's nextFun or backFun. A missing
// arrow is left out. How a step moves, dims and sounds is each pager's own.
class PagerArrows {
public:
    static void wire(platform::Clip& pager, ColourOwner& colour, platform::Handler nextFun, platform::Handler backFun);
};

}  // namespace book
