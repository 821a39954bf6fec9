// Lesson pages where the book shows them, driven through the pointer.
#include "PageBook.h"

namespace {

class PageOnPager : public PageBook {};

TEST_F(PageOnPager, ShowingAPageLeavesThePagersSoundsAlone) {
    // Unit 7, page 4: the step's narration is the last thing asked for; the page adds nothing.
    open(7, 3);
    Log step = click(pager + "/next_mc");
    ASSERT_GE(step.size(), 2u);
    EXPECT_EQ(Log(step.end() - 2, step.end()), play("AllUn/un7/sounds/menu_a3.mp3", channel_of(step.back())));
    EXPECT_FALSE(mentions(step, "/read") || mentions(step, "/par"));
    EXPECT_EQ(at(page()).symbol_name(), "Symbol53copy7_28");
    // On a silent frame the click is the last sound: nothing cuts it.
    home();
    open(5, 1);
    step = click(pager + "/next_mc");
    ASSERT_FALSE(step.empty());
    EXPECT_EQ(step.back().rfind("play AllUn/effect/button.mp3 ch", 0), 0u) << step.back();
    EXPECT_EQ(at(page()).symbol_name(), "Symbol54copy_22");
    // The first click on the page is the first to stop anything.
    const Log first = click(page() + "/read2");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), "stopall");
    EXPECT_EQ(Log(first.begin() + 1, first.end()), play("AllUn/un5/sounds/read22.mp3", channel_of(first.back())));
}

TEST_F(PageOnPager, ReadAndParagraphClicksResetBothRowsAndTheBoxes) {
    // Unit 8, page 6 stands in a holder resting on its frame 2.
    open(8, 6);
    const std::string p = page();
    EXPECT_EQ(at(p).symbol_name(), "Symbol53copy2_29");
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(at(p + "/box" + std::to_string(i)).visible()) << i;

    Log heard = click(p + "/par1");
    EXPECT_EQ(heard.front(), "stopall");
    EXPECT_EQ(Log(heard.begin() + 1, heard.end()), play("AllUn/un8/sounds/par621.mp3", channel_of(heard.back())));
    const int par_channel = channel_of(heard.back());
    EXPECT_EQ(frame_of(p + "/par1"), 2);
    EXPECT_TRUE(at(p + "/box1").visible());

    // A read click after it: the paragraph goes out with its box, its sound is cut.
    heard = click(p + "/read3");
    Log expected{"stopall", "stop ch" + std::to_string(par_channel)};
    const Log played = play("AllUn/un8/sounds/read623.mp3", par_channel + 1);
    expected.insert(expected.end(), played.begin(), played.end());
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(frame_of(p + "/par1"), 1);
    EXPECT_FALSE(at(p + "/box1").visible());
    EXPECT_EQ(frame_of(p + "/read3"), 2);

    // And the reverse: a paragraph click puts the read button out and shows its own box.
    click(p + "/par0");
    EXPECT_EQ(frame_of(p + "/read3"), 1);
    EXPECT_EQ(frame_of(p + "/par0"), 2);
    EXPECT_TRUE(at(p + "/box0").visible());
    EXPECT_FALSE(at(p + "/box1").visible());
    int lit = 0;
    for (const char* row : {"read", "par"})
        for (int i = 0; h.find(p + "/" + row + std::to_string(i)); ++i)
            lit += frame_of(p + "/" + row + std::to_string(i)) == 2;
    EXPECT_EQ(lit, 1);
}

TEST_F(PageOnPager, ASecondClickOnTheLitButtonRestartsItsSound) {
    open(5, 10);
    const std::string b = page() + "/par1";
    const Log once = click(b);
    h.wait_ms(3000);
    const Log again = click(b);
    EXPECT_EQ(again,
              (Log{"stopall", "stop ch" + std::to_string(channel_of(once.back())), "open AllUn/un5/sounds/par101.mp3",
                   "play AllUn/un5/sounds/par101.mp3 ch" + std::to_string(channel_of(once.back()) + 1)}));
    EXPECT_EQ(frame_of(b), 2);
    EXPECT_TRUE(at(page() + "/box1").visible());
}

struct Named {
    int unit, pager_frame;
    const char* holder;
    const char* button;
    const char* file;
};

// Names built at the click from the frames of the pager and the holder the page stands in.
TEST_F(PageOnPager, EachFormNamesItsFileFromTheFramesItReads) {
    const Named cases[] = {
        // Two-digit button numbers enter whole.
        {6, 2, "holder", "read11", "AllUn/un6/sounds/read211.mp3"},
        {6, 2, "holder", "read10", "AllUn/un6/sounds/read210.mp3"},
        // A parent-frame page in a holder resting on frame 3, on pager frame 2; and
        // one in a holder resting on frame 2, on pager frame 24.
        {8, 2, "holder", "read6", "AllUn/un8/sounds/read36.mp3"},
        {7, 24, "holder", "read4", "AllUn/un7/sounds/read24.mp3"},
        {7, 1, "holder", "read10", "AllUn/un7/sounds/read110.mp3"},
        // Two pages on one pager frame, in holders resting on frames 1 and 2.
        {9, 5, "holder", "par1", "AllUn/un9/sounds/par511.mp3"},
        {9, 5, "holder2", "read0", "AllUn/un9/sounds/read520.mp3"},
        // A page without read buttons, and one without paragraphs.
        {7, 10, "holder", "par0", "AllUn/un7/sounds/par1010.mp3"},
        {7, 8, "holder", "read2", "AllUn/un7/sounds/read82.mp3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file));
        if (!pager.empty()) home();
        open(c.unit, c.pager_frame);
        const Log heard = click(page(c.holder) + "/" + c.button);
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.front(), "stopall");
        EXPECT_EQ(Log(heard.end() - 2, heard.end()), play(c.file, channel_of(heard.back())));
        EXPECT_EQ(frame_of(page(c.holder) + "/" + c.button), 2);
    }
}

TEST_F(PageOnPager, APageWithoutOneRowKeepsTheOther) {
    open(7, 10);  // no read buttons
    EXPECT_EQ(h.find(page() + "/read0"), nullptr);
    click(page() + "/par0");
    EXPECT_TRUE(at(page() + "/box0").visible());
    click(page() + "/par0");
    EXPECT_TRUE(at(page() + "/box0").visible());

    h.take_trace();
    ASSERT_TRUE(h.click(pager + "/back_mc"));
    ASSERT_TRUE(h.click(pager + "/back_mc"));
    away();
    h.frames(2);
    ASSERT_EQ(at(page()).symbol_name(), "Symbol53copy11_76");  // no paragraphs, no boxes
    EXPECT_EQ(h.find(page() + "/par0"), nullptr);
    click(page() + "/read0");
    click(page() + "/read1");
    EXPECT_EQ(frame_of(page() + "/read0"), 1);
    EXPECT_EQ(frame_of(page() + "/read1"), 2);
}

}  // namespace
