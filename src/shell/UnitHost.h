#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/HoverScreen.h"

namespace book {

// The unit host: shown by the menus' second frame, it makes the pager of the unit the
// menu recorded and puts it on top; its home button leads back to the units menu and
// discards the pager.
// Bound to the content symbol Book_data0, the name the content and the scenario paths use.
class UnitHost : public HoverScreen {
public:
    UnitHost();

    std::vector<std::vector<std::string>> allTopics;
    int ii = -1;
    std::weak_ptr<platform::Clip> loader;

    void init();
    void homePage(platform::PointerEvent& e);

private:
    void frame1();
};

}  // namespace book
