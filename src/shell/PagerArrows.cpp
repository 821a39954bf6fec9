/*
 * Hangs handlers supplied by the pager on its two arrows, leaving the stepping rules to the pager.
 * Both pagers call it from their frame 1 setup, just after resetting their colour.
 */
#include "shell/PagerArrows.h"

#include <utility>

#include "common/DimmedControl.h"

namespace book {

void PagerArrows::wire(platform::Clip& pager, ColourOwner& colour, platform::Handler nextFun,
                       platform::Handler backFun) {
    platform::Clip* back = pager.child("back_mc");
    platform::Clip* next = pager.child("next_mc");
    if (back) back->set_hand_cursor(true);
    if (next) next->set_hand_cursor(true);
    // Frame 1 has nothing before it.
    if (back && pager.current_frame() == 1)
        DimmedControl::dim(*back, colour.set_brightness(DimmedControl::kDimBrightness));
    if (next) next->on(platform::EventType::Click, pager, "nextFun", std::move(nextFun));
    if (back) back->on(platform::EventType::Click, pager, "backFun", std::move(backFun));
}

}  // namespace book
