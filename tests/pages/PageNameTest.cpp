#include <gtest/gtest.h>

#include <string>

#include "pages/ReadAloudPage.h"

namespace {

using book::ReadAloudPage;
using Kind = ReadAloudPage::Kind;

struct NameCase {
    const char* page;
    Kind kind;
    int pager_frame;
    int holder_frame;
    unsigned button;
    const char* file;
};

// The name is the unit's folder, the word, the frames the page's form reads and the
// button number, joined with nothing between them; so different clicks can give one name.
TEST(PageSoundName, FollowsTheFormOfThePage) {
    const NameCase cases[] = {
        // PagerFrame: the pager frame alone, whatever the holder shows.
        {"Symbol53copy4_137", Kind::Read, 4, 1, 2, "AllUn/un5/sounds/read42.mp3"},
        {"Symbol53copy4_137", Kind::Read, 4, 7, 2, "AllUn/un5/sounds/read42.mp3"},
        // PagerThenHolderFrame: pager frame, then holder frame.
        {"Symbol53copy2_29", Kind::Par, 6, 2, 1, "AllUn/un8/sounds/par621.mp3"},
        // ParentFrame: the holder frame alone, whatever the pager shows.
        {"Symbol3copy18_8", Kind::Read, 1, 3, 6, "AllUn/un8/sounds/read36.mp3"},
        {"Symbol3copy18_8", Kind::Read, 9, 3, 6, "AllUn/un8/sounds/read36.mp3"},
        // Two-digit numbers enter whole.
        {"Symbol54copy37_14", Kind::Read, 12, 1, 11, "AllUn/un6/sounds/read1211.mp3"},
        // Three clicks of unit 5 that name one file.
        {"Symbol53copy7_167", Kind::Read, 1, 1, 10, "AllUn/un5/sounds/read110.mp3"},
        {"Symbol54copy_22", Kind::Read, 11, 1, 0, "AllUn/un5/sounds/read110.mp3"},
        {"Symbol53copy5_35", Kind::Read, 1, 1, 0, "AllUn/un5/sounds/read110.mp3"},
        // Two ParentFrame pages of unit 8 whose holders show the same frame.
        {"Symbol3copy18_8", Kind::Read, 3, 2, 4, "AllUn/un8/sounds/read24.mp3"},
        {"Symbol3copy11_131", Kind::Read, 5, 2, 4, "AllUn/un8/sounds/read24.mp3"},
        // The paragraph word, on each form.
        {"Symbol53copy7_167", Kind::Par, 3, 1, 1, "AllUn/un5/sounds/par31.mp3"},
        {"Symbol3copy11_131", Kind::Par, 8, 4, 0, "AllUn/un8/sounds/par40.mp3"},
    };
    for (const auto& c : cases) {
        const auto* row = ReadAloudPage::row_of(c.page);
        ASSERT_NE(row, nullptr) << c.page;
        EXPECT_EQ(ReadAloudPage::sound_path(*row, c.kind, c.pager_frame, c.holder_frame, c.button), c.file)
            << c.page << " pager " << c.pager_frame << " holder " << c.holder_frame << " button " << c.button;
    }
}

}  // namespace
