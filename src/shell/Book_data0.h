#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/HoverScreen.h"

namespace book {

// The unit host: shown by the menus' second frame, it makes the pager of the unit the
// menu recorded and puts it on top; its home button leads back to the units menu and
// discards the pager.
class Book_data0 : public HoverScreen {
public:
    Book_data0();

    std::vector<std::vector<std::string>> allTopics;
    int ii = -1;
    std::weak_ptr<platform::Clip> loader;

    void init();
    void homePage(platform::PointerEvent& e);

private:
    void frame1();
};

}  // namespace book
