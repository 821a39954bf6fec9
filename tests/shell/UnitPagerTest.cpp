/*
 * Checks the pager of five units by pressing its tabs and arrows and comparing the frame, the lit
 * tab, the arrows and the sound log with the table kUnits. A test sets `pager` when it opens a
 * unit, and the helpers read it, so none of them works before that. Calls to heard() with the
 * result unused drop the lines of the setup, so that the next call returns just the step under
 * test. Tests that loop over units go home at the end of each pass, ready for the next to_menu().
 */
#include "BookFixture.h"

#include <set>

namespace {

using Lines = std::vector<std::string>;
const std::string kClick = "AllUn/effect/button.mp3";

// fr1 and fr2 are the first frames of the second and third sections, which run up to the next
// section or to `frames`. Unit5_A thus has 1-12, 13-24 and 25-26.
struct Unit {
    int position;  // of its button on the menu
    std::string symbol;
    int unit;
    int frames;
    int fr1;
    int fr2;
    std::set<int> narrated_by_steps;  // frames a next or back step narrates
};

// Both ends are included and `plus` is added: range(4, 12, {1}) gives 1 and 4 to 12. With first
// above last only `plus` remains.
std::set<int> range(int first, int last, std::set<int> plus = {}) {
    for (int f = first; f <= last; ++f) plus.insert(f);
    return plus;
}

// Each narrated range ends at fr1 - 1, the last reading page. Frame 1 is added by hand because a
// back step narrates it, while the frames between it and the range are silent.
const Unit kUnits[] = {
    {0, "Unit5_A", 5, 26, 13, 25, range(3, 12, {1})}, {1, "Unit6_A", 6, 24, 11, 23, range(3, 10, {1})},
    {2, "Unit7_A", 7, 24, 13, 23, range(4, 12, {1})}, {3, "Unit8_A", 8, 22, 10, 21, range(3, 9, {1})},
    {4, "Unit9_A", 9, 20, 8, 19, range(3, 7, {1})},
};

// File numbers run one behind the frames: narration(5, 12) is AllUn/un5/sounds/menu_a11.mp3.
std::string narration(int unit, int frame) {
    return "AllUn/un" + std::to_string(unit) + "/sounds/menu_a" + std::to_string(frame - 1) + ".mp3";
}

class UnitPagerTest : public BookFixture {
protected:
    std::string pager;

    void open(const Unit& u) {
        to_menu();
        pager = open_unit(u.position, u.symbol);
        ASSERT_NE(h.find(pager), nullptr);
        heard();
    }
    platform::Clip& P() { return at(pager); }
    platform::Clip& ctl(const std::string& name) { return at(pager + "/" + name); }
    // Returns all lit tabs, so comparing with a list of one also proves that the other two are
    // dark.
    std::vector<int> lit_tabs() {
        std::vector<int> lit;
        for (int i = 0; i < 3; ++i)
            if (ctl("btn" + std::to_string(i)).current_frame() == 2) lit.push_back(i);
        return lit;
    }
    // Not the opposite of enabled(): an arrow with only some of the three properties switched
    // fails both, which is why the tests ask for each in turn.
    bool dimmed(const std::string& arrow) {
        platform::Clip& a = ctl(arrow);
        return !a.pointer_input() && !a.hand_cursor() && a.brightness() == -0.3;
    }
    bool enabled(const std::string& arrow) {
        platform::Clip& a = ctl(arrow);
        return a.pointer_input() && a.hand_cursor() && a.brightness() == 0;
    }
    // Tabs act on the press, arrows on the click. A failed ASSERT here leaves only this helper;
    // the calling test runs on.
    void press_tab(int n) {
        ASSERT_TRUE(h.press(pager + "/btn" + std::to_string(n)));
        h.release();
    }
};

TEST_F(UnitPagerTest, OpensOnPageOneWithBackDimmedAndReadingLit) {
    for (const Unit& u : kUnits) {
        SCOPED_TRACE(u.symbol);
        to_menu();
        heard();
        pager = open_unit(u.position, u.symbol);
        const Lines log = heard();
        // Searched for rather than indexed, since opening a unit logs other lines as well; only
        // the play right behind the open is fixed.
        const auto open = std::find(log.begin(), log.end(), "open " + narration(u.unit, 1));
        ASSERT_NE(open, log.end());
        ASSERT_NE(open + 1, log.end());
        EXPECT_EQ(open[1].rfind("play " + narration(u.unit, 1) + " ch", 0), 0u);
        EXPECT_EQ(P().current_frame(), 1);
        EXPECT_FALSE(P().playing());
        EXPECT_TRUE(dimmed("back_mc"));
        EXPECT_TRUE(enabled("next_mc"));
        EXPECT_EQ(lit_tabs(), std::vector<int>{0});
        for (const char* c : {"btn0", "btn1", "btn2", "next_mc"}) EXPECT_EQ(reached(pager + "/" + c), &ctl(c)) << c;
        EXPECT_NE(reached(pager + "/back_mc"), &ctl("back_mc")) << "a dimmed arrow lets the pointer through";
        // Home again, for the next unit.
        ASSERT_TRUE(h.press(std::string(kHost) + "/home_btn"));
        h.release();
        ASSERT_TRUE(h.click(std::string(kMenu) + "/home_btn"));
    }
}

// Every next step, from page 1 to the last page of each unit: the click always, the
// narration on the narrated frames of the reading section (which cuts the click), the
// tab of the section in force, and the arrows.
TEST_F(UnitPagerTest, NextStepsThroughEveryUnit) {
    for (const Unit& u : kUnits) {
        SCOPED_TRACE(u.symbol);
        to_menu();
        pager = open_unit(u.position, u.symbol);
        heard();
        for (int f = 2; f <= u.frames; ++f) {
            SCOPED_TRACE("onto frame " + std::to_string(f));
            ASSERT_TRUE(click_next(pager));
            ASSERT_EQ(P().current_frame(), f);
            // The pager's own lines frame what the new page's content may do in between.
            const Lines log = heard();
            ASSERT_GE(log.size(), 2u);
            EXPECT_EQ(log[0], "stopall");
            // Content on the new page may log lines before the click, so its place is not fixed,
            // but what follows it is compared exactly.
            const auto click = std::find_if(
                log.begin(), log.end(), [](const std::string& l) { return l.rfind("play " + kClick + " ch", 0) == 0; });
            ASSERT_NE(click, log.end());
            const Lines after(click + 1, log.end());
            if (u.narrated_by_steps.count(f)) {
                ASSERT_EQ(after.size(), 4u);
                EXPECT_EQ(after[0], "stopall") << "the narration cuts the click";
                EXPECT_EQ(after[1].rfind("stop ch", 0), 0u) << "the slot's earlier narration";
                EXPECT_EQ(after[2], "open " + narration(u.unit, f));
                EXPECT_EQ(after[3].rfind("play " + narration(u.unit, f) + " ch", 0), 0u);
            } else {
                EXPECT_EQ(after, Lines{}) << "the click is heard";
            }
            // In Unit5_A frame 12 gives 0, 13 gives 1 and 25 gives 2.
            const int section = f < u.fr1 ? 0 : f < u.fr2 ? 1 : 2;
            EXPECT_EQ(lit_tabs(), std::vector<int>{section});
            EXPECT_TRUE(enabled("back_mc"));
            EXPECT_EQ(dimmed("next_mc"), f == u.frames);
            EXPECT_EQ(enabled("next_mc"), f != u.frames);
        }
        ASSERT_TRUE(click_next(pager));
        EXPECT_EQ(P().current_frame(), u.frames) << "a dimmed next does not react";
        EXPECT_EQ(heard(), Lines{});
        ASSERT_TRUE(h.press(std::string(kHost) + "/home_btn"));
        h.release();
        ASSERT_TRUE(h.click(std::string(kMenu) + "/home_btn"));
    }
}

TEST_F(UnitPagerTest, NarrationLimitAndSilentFrames) {
    // Unit 9: frame 8 is the first at the limit. Unit 7: frames 2 and 3 are silent.
    struct Case {
        int unit_index;
        int from;  // reached with tab presses and next steps before the step
        int onto;
        bool narrated;
    };
    // The cases straddle the end of the reading section from both sides: in Unit5_A, 12 -> 13 and
    // 14 -> 13 are silent, while 13 -> 12 narrates.
    const Case cases[] = {{4, 6, 7, true},    {4, 7, 8, false},   {2, 1, 2, false},  {2, 2, 3, false}, {2, 3, 4, true},
                          {0, 12, 13, false}, {0, 14, 13, false}, {0, 13, 12, true}, {3, 10, 9, true}};
    for (const Case& c : cases) {
        const Unit& u = kUnits[c.unit_index];
        SCOPED_TRACE(u.symbol + " " + std::to_string(c.from) + " -> " + std::to_string(c.onto));
        to_menu();
        pager = open_unit(u.position, u.symbol);
        while (P().current_frame() < c.from) ASSERT_TRUE(click_next(pager));
        heard();
        ASSERT_TRUE(c.onto > c.from ? click_next(pager) : click_back(pager));
        ASSERT_EQ(P().current_frame(), c.onto);
        const Lines log = heard();
        EXPECT_EQ(has(log, "open " + narration(u.unit, c.onto)), c.narrated);
        // A narrated step ends in its narration, which has cut the click; a silent one ends in the
        // click itself.
        EXPECT_EQ(log.back().rfind(c.narrated ? "play " + narration(u.unit, c.onto) : "play " + kClick, 0), 0u)
            << "what the user hears last";
        ASSERT_TRUE(h.press(std::string(kHost) + "/home_btn"));
        h.release();
        ASSERT_TRUE(h.click(std::string(kMenu) + "/home_btn"));
    }
}

TEST_F(UnitPagerTest, BackOntoPageOneRestartsItsNarration) {
    open(kUnits[2]);
    ASSERT_TRUE(click_next(pager));
    heard();
    ASSERT_TRUE(click_back(pager));
    const std::string n0 = narration(7, 1);
    // Page 1 is narrated twice, once by its own start and once by the step. Channel numbers go up
    // by one with each play: the opening narration had ch4 and the next step's click ch5, so the
    // three plays here get ch6, ch7 and ch8.
    EXPECT_EQ(heard(), (Lines{"stopall",
                              // page 1's own start
                              "open " + kClick, "stopall", "stop ch4", "open " + n0, "play " + n0 + " ch6",
                              // the step's click, cut by the narration from its beginning
                              "play " + kClick + " ch7", "stopall", "stop ch6", "open " + n0, "play " + n0 + " ch8"}));
    EXPECT_EQ(P().current_frame(), 1);
    EXPECT_TRUE(dimmed("back_mc"));
    EXPECT_TRUE(enabled("next_mc"));
    EXPECT_EQ(lit_tabs(), std::vector<int>{0});
    // Page 1's start has run twice, yet each button must hold one handler, or a single click would
    // step twice.
    EXPECT_EQ(ctl("next_mc").handler_count(platform::EventType::Click), 1u);
    EXPECT_EQ(ctl("btn1").handler_count(platform::EventType::Press), 1u);
}

TEST_F(UnitPagerTest, ReadingTabOnPageOneStopsEverythingAndStartsNothing) {
    open(kUnits[0]);
    press_tab(0);
    // The pager already stands on frame 1, so the page does not start again and its narration,
    // once stopped, stays silent.
    EXPECT_EQ(heard(), Lines{"stopall"});
    EXPECT_EQ(P().current_frame(), 1);
    EXPECT_EQ(lit_tabs(), std::vector<int>{0});
    EXPECT_TRUE(dimmed("back_mc"));
    EXPECT_TRUE(enabled("next_mc"));
}

TEST_F(UnitPagerTest, ReadingTabFromAnotherPageStartsPageOne) {
    open(kUnits[1]);
    // Four steps lead to frame 5, so the tab really changes the page and page 1 starts anew.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(click_next(pager));
    heard();
    press_tab(0);
    const Lines log = heard();
    EXPECT_EQ(log.front(), "stopall");
    EXPECT_TRUE(has(log, "open " + narration(6, 1)));
    EXPECT_FALSE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l.rfind("play " + kClick, 0) == 0;
    })) << "a tab plays no click";
    EXPECT_EQ(P().current_frame(), 1);
    EXPECT_EQ(lit_tabs(), std::vector<int>{0});
    EXPECT_TRUE(dimmed("back_mc"));
}

TEST_F(UnitPagerTest, SectionTabsGoToTheirLabelsInSilence) {
    for (const Unit& u : kUnits) {
        SCOPED_TRACE(u.symbol);
        to_menu();
        pager = open_unit(u.position, u.symbol);
        for (int tab : {1, 2}) {
            heard();
            press_tab(tab);
            // An exercise on the section's first page may play its own start sound.
            Lines log = heard();
            // The leading space ties the match to the start of the path, so both the open and the
            // play line of an exercise go, while the pager's own sounds stay.
            std::erase_if(
                log, [](const std::string& l) { return l.find(" contents/mainScenes/units/") != std::string::npos; });
            EXPECT_EQ(log, Lines{"stopall"}) << "no click, no narration";
            EXPECT_EQ(P().current_frame(), tab == 1 ? u.fr1 : u.fr2);
            EXPECT_EQ(P().current_label(), "fr" + std::to_string(tab));
            EXPECT_EQ(lit_tabs(), std::vector<int>{tab});
            EXPECT_TRUE(enabled("back_mc"));
            // In all five units fr2 is frames - 1, so even the last tab leaves one page to go.
            EXPECT_TRUE(enabled("next_mc")) << "no section starts on the last page";
        }
        ASSERT_TRUE(h.press(std::string(kHost) + "/home_btn"));
        h.release();
        ASSERT_TRUE(h.click(std::string(kMenu) + "/home_btn"));
    }
}

TEST_F(UnitPagerTest, NextIntoTheMiddleOfSectionOneLightsItsTab) {
    open(kUnits[0]);
    press_tab(1);
    ASSERT_TRUE(click_next(pager));
    // Frame 14 carries no tab's own target: the lit tab follows the range 13-24, not just the
    // frame the tab jumps to.
    EXPECT_EQ(P().current_frame(), 14);
    EXPECT_EQ(lit_tabs(), std::vector<int>{1});
    // Back out of section 1 into the reading section lights its tab again.
    press_tab(1);
    heard();
    ASSERT_TRUE(click_back(pager));
    EXPECT_EQ(P().current_frame(), 12);
    EXPECT_EQ(lit_tabs(), std::vector<int>{0});
    EXPECT_TRUE(has(heard(), "open " + narration(5, 12)));
}

TEST_F(UnitPagerTest, NextDimmedOnTheLastPageAndEnabledByBack) {
    open(kUnits[2]);
    press_tab(2);
    ASSERT_TRUE(click_next(pager));
    ASSERT_EQ(P().current_frame(), 24);
    EXPECT_TRUE(dimmed("next_mc"));
    heard();
    ASSERT_TRUE(click_next(pager));  // the pointer passes through a dimmed arrow
    EXPECT_EQ(heard(), Lines{});
    EXPECT_EQ(P().current_frame(), 24);
    ASSERT_TRUE(click_back(pager));
    EXPECT_EQ(P().current_frame(), 23);
    EXPECT_TRUE(enabled("next_mc"));
    EXPECT_EQ(lit_tabs(), std::vector<int>{2});
    // Frame 23 is past the reading section, so the click is the last sound. It gets ch6 because
    // the step onto 24 took ch5.
    EXPECT_EQ(heard(), (Lines{"stopall", "play " + kClick + " ch6"}));
}

TEST_F(UnitPagerTest, TabOntoThePagesAtEitherEnd) {
    // A unit whose last section is one page long: the tab dims next.
    open(kUnits[0]);
    press_tab(2);
    ASSERT_EQ(P().current_frame(), 25);
    // Frame 25 is one short of the end; this step onto 26 dims next, and the tab presses below
    // must set both arrows afresh from there.
    ASSERT_TRUE(click_next(pager));
    ASSERT_TRUE(dimmed("next_mc"));
    press_tab(1);
    EXPECT_TRUE(enabled("next_mc"));
    EXPECT_TRUE(enabled("back_mc"));
    press_tab(0);
    EXPECT_TRUE(dimmed("back_mc"));
    EXPECT_TRUE(enabled("next_mc"));
}

TEST_F(UnitPagerTest, SilentFilesLeaveTheStepsWorking) {
    // Set before the unit opens, because page 1 opens both files as it starts.
    h.sound().set_missing(kClick);
    h.sound().set_missing(narration(8, 1));
    open(kUnits[3]);
    ASSERT_TRUE(click_next(pager));
    ASSERT_TRUE(click_back(pager));
    EXPECT_EQ(P().current_frame(), 1);
    EXPECT_TRUE(dimmed("back_mc"));
    h.sound().set_no_free_channel(true);
    ASSERT_TRUE(click_next(pager));
    ASSERT_TRUE(click_next(pager));
    EXPECT_EQ(P().current_frame(), 3);
    // Frame 3 is narrated and its file is present, so the play is still attempted and logged, with
    // "none" in place of a channel.
    EXPECT_EQ(heard().back(), "play " + narration(8, 3) + " none");
}

}  // namespace
