#pragma once

#include <string>
#include <vector>

#include "pages/ReadAloudPage.h"

namespace platform {
class Library;
}

namespace book {

// Where the content places the lesson pages, and every sound file their buttons can
// open there: the pages' own name rule applied to the content, so that the demo sound
// tree follows the content without a list kept by hand.
class PageSounds {
public:
    // One way the content shows a page: its parent symbol on one of its frames and, when
    // the content places that parent somewhere, the grandparent symbol on one of its.
    struct Placed {
        const ReadAloudPage::Row* row = nullptr;
        std::string parent;
        int parent_frame = 0;
        std::string grandparent;  // empty when nothing in the content places the parent
        int grandparent_frame = 0;
    };
    struct Sound {
        std::string path;
        std::string words;  // what the demo file says
    };

    static std::vector<Placed> placed(const platform::Library& library);
    // The sound of every read and paragraph button of every placed page, each path once.
    // A page whose name reads a grandparent the content does not give opens nothing here.
    static std::vector<Sound> sounds(const platform::Library& library);
};

}  // namespace book
