// The workbook button of the ten workbook pages, on the real pagers.
#include "PageBook.h"

namespace {

struct Jump {
    int unit;
    int pager_frame;     // where the page stands
    const char* holder;  // its holder's instance name on the pager
    const char* page;
    int workbook_frame;
};

const Jump kJumps[] = {
    {5, 3, "holder", "Symbol53copy5_35", 13},      {5, 8, "holder", "Symbol53copy_112", 14},
    {6, 1, "holder", "Symbol53copy3_97", 11},      {7, 7, "holder", "Symbol53copy10_66", 13},
    {7, 24, "holder", "Symbol3co_un7_12_152", 16}, {8, 4, "holder", "Symbol53copy6_50", 10},
    {8, 8, "holder", "Symbol53copy8_118", 11},     {8, 21, "holder", "Symbol3copy11_131", 12},
    {9, 7, "holder", "Symbol53copy20_187", 8},     {9, 19, "holder", "Symbol53copy23_291", 11},
};

class WorkbookJump : public PageBook {
protected:
    bool enabled(const std::string& arrow) {
        const platform::Clip& a = ctl(arrow);
        return a.pointer_input() && a.hand_cursor() && a.brightness() == 0;
    }
    std::vector<int> lit_tabs() {
        std::vector<int> lit;
        for (int i = 0; i < 3; ++i)
            if (ctl("btn" + std::to_string(i)).current_frame() == 2) lit.push_back(i);
        return lit;
    }
    // The workbook page's read sound is playing when its button is clicked.
    void jump(const Jump& j) {
        open(j.unit, j.pager_frame);
        before = lit_tabs();
        const std::string p = page(j.holder);
        ASSERT_EQ(at(p).symbol_name(), j.page);
        const Log read = click(p + "/read0");
        read_channel = channel_of(read.back());
        heard = click(p + "/Wb_Btn");
        // An exercise on the workbook frame may play its own start sound.
        std::erase_if(heard,
                      [](const std::string& l) { return l.find(" contents/mainScenes/units/") != std::string::npos; });
    }
    std::vector<int> before;  // the tabs lit on the page's own frame
    int read_channel = 0;
    Log heard;
};

TEST_F(WorkbookJump, TurnsThePagerToTheWorkbookFrameWithBtn1LitAndBothArrowsOn) {
    for (const Jump& j : kJumps) {
        SCOPED_TRACE(j.page);
        if (!pager.empty()) home();
        jump(j);
        EXPECT_EQ(at(pager).current_frame(), j.workbook_frame);
        EXPECT_EQ(at(pager).current_label(), "fr1");
        // No click, no narration, nothing stopped: the read sound plays on.
        EXPECT_TRUE(heard.empty()) << heard.front();
        EXPECT_EQ(h.find(page(j.holder)), nullptr) << "the page left with its frame";
        // btn1 lit, btn0 out, btn2 as it was (lit on the review pages).
        std::vector<int> expected{1};
        if (before == std::vector<int>{2}) expected.push_back(2);
        EXPECT_EQ(before, std::vector<int>{j.pager_frame < j.workbook_frame ? 0 : 2});
        EXPECT_EQ(lit_tabs(), expected);
        EXPECT_TRUE(enabled("next_mc"));
        EXPECT_TRUE(enabled("back_mc"));
        EXPECT_EQ(h.stage().target_at(platform::Harness::centre_of(ctl("back_mc"))), &ctl("back_mc"));
    }
}

TEST_F(WorkbookJump, FromThePagersFirstFrameTheBackArrowComesOn) {
    open(6, 1);
    ASSERT_FALSE(enabled("back_mc"));
    EXPECT_EQ(ctl("back_mc").brightness(), -0.3);
    jump(kJumps[2]);
    EXPECT_EQ(at(pager).current_frame(), 11);
    EXPECT_TRUE(enabled("back_mc"));
    // And it works: one step back from the limit narrates the last reading page.
    const Log back = click(pager + "/back_mc");
    EXPECT_EQ(at(pager).current_frame(), 10);
    EXPECT_EQ(back.front(), "stopall");
    EXPECT_EQ(Log(back.end() - 2, back.end()), play("AllUn/un6/sounds/menu_a9.mp3", channel_of(back.back())));
}

TEST_F(WorkbookJump, NextAndBackRightAfterTheJump) {
    struct Step {
        int jump;
        const char* arrow;
        int frame;
        const char* narration;  // nullptr: the click alone
    };
    const Step steps[] = {
        {0, "back_mc", 12, "AllUn/un5/sounds/menu_a11.mp3"},  // from the limit, 13
        {0, "next_mc", 14, nullptr},
        {1, "back_mc", 13, nullptr},  // from 14, one above the limit
        {1, "next_mc", 15, nullptr},
        {5, "back_mc", 9, "AllUn/un8/sounds/menu_a8.mp3"},  // unit 8, from the limit, 10
        {7, "back_mc", 11, nullptr},                        // unit 8, from 12
        {8, "back_mc", 7, "AllUn/un9/sounds/menu_a6.mp3"},  // unit 9, from the limit, 8
        {9, "next_mc", 12, nullptr},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(kJumps[s.jump].page) + " " + s.arrow);
        if (!pager.empty()) home();
        jump(kJumps[s.jump]);
        const Log step = click(pager + "/" + s.arrow);
        EXPECT_EQ(at(pager).current_frame(), s.frame);
        // The step stops everything first, the read sound with it.
        ASSERT_FALSE(step.empty());
        EXPECT_EQ(step.front(), "stopall");
        EXPECT_TRUE(mentions(step, "play AllUn/effect/button.mp3"));
        if (s.narration)
            EXPECT_EQ(Log(step.end() - 2, step.end()), play(s.narration, channel_of(step.back())));
        else
            EXPECT_FALSE(mentions(step, "menu_a"));
        // One tab lit, the one of the section in force.
        EXPECT_EQ(lit_tabs(), std::vector<int>{at(pager).current_label() == "fr0" ? 0 : 1});
    }
}

}  // namespace
