/*
 * Drives the three-frame pager nested in the last page of two units and checks, step by step, its
 * frame, the state of both arrows and the order of the logged sounds. show() has to run first in
 * each pass, because it stores in `sub` the path from which the other helpers build theirs.
 * Reading heard() also empties the log, so the lines of one step can be compared on their own.
 */
#include "BookFixture.h"

namespace {

using Lines = std::vector<std::string>;
// Not the outer pager's click, which is AllUn/effect/button.mp3, so the log tells which of the two
// pagers clicked.
const std::string kClick = "sounds/effect/button.mp3";

struct Placed {
    int position;  // menu button of the unit that shows it
    std::string pager;
    std::string sub;
    // True where a next step logs stopall before its click; a back step logs it in both units.
    bool next_stops_all;
};
const Placed kPlaced[] = {{0, "Unit5_A", "Symbol3copy8_34", true}, {3, "Unit8_A", "Symbol4copy6copy3_273", false}};

class SubPagerTest : public BookFixture {
protected:
    std::string sub;

    // Opens the unit and steps onto the last page, where the sub-pager lies; returns what
    // that step was heard as.
    Lines show(const Placed& p) {
        to_menu();
        const std::string pager = open_unit(p.position, p.pager);
        // The tab lands one page before the end (frame 25 of 26 in Unit5_A, 21 of 22 in Unit8_A),
        // so a single next reaches the last page.
        EXPECT_TRUE(h.press(pager + "/btn2"));
        h.release();
        heard();
        EXPECT_TRUE(click_next(pager));
        sub = pager + "/" + p.sub;
        return heard();
    }
    platform::Clip& S() { return at(sub); }
    bool dimmed(const std::string& arrow) {
        platform::Clip& a = at(sub + "/" + arrow);
        return !a.pointer_input() && !a.hand_cursor() && a.brightness() == -0.3;
    }
    bool enabled(const std::string& arrow) {
        platform::Clip& a = at(sub + "/" + arrow);
        return a.pointer_input() && a.hand_cursor() && a.brightness() == 0;
    }
    // An empty result means that the click found its path, not that the arrow reacted: a dimmed
    // next_mc gives "" too.
    std::string next() { return h.click(sub + "/next_mc") ? "" : "no next"; }
    std::string back() { return h.click(sub + "/back_mc") ? "" : "no back"; }
    static bool is_click(const std::string& line) { return line.rfind("play " + kClick + " ch", 0) == 0; }
};

TEST_F(SubPagerTest, StepsAndDimming) {
    for (const Placed& p : kPlaced) {
        SCOPED_TRACE(p.sub);
        Lines log = show(p);
        // Shown inside the pager's step: its stop of all sounds comes before the pager's click.
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(log[0], "stopall");
        EXPECT_EQ(log[1], "stopall");
        EXPECT_EQ(log[2].rfind("play AllUn/effect/button.mp3 ch", 0), 0u);
        EXPECT_EQ(S().current_frame(), 1);
        EXPECT_FALSE(S().playing());
        EXPECT_TRUE(dimmed("back_mc"));
        EXPECT_TRUE(enabled("next_mc"));

        for (int f = 2; f <= 3; ++f) {
            ASSERT_EQ(next(), "");
            log = heard();
            // With the stop a step logs three lines, stopall, open and play; without it just the
            // last two.
            const Lines lead = p.next_stops_all ? Lines{"stopall"} : Lines{};
            ASSERT_EQ(log.size(), lead.size() + 2);
            EXPECT_EQ(Lines(log.begin(), log.begin() + static_cast<long>(lead.size())), lead);
            EXPECT_EQ(log[lead.size()], "open " + kClick) << "opened anew at every step";
            EXPECT_TRUE(is_click(log[lead.size() + 1]));
            EXPECT_EQ(S().current_frame(), f);
            EXPECT_TRUE(enabled("back_mc"));
            EXPECT_EQ(dimmed("next_mc"), f == 3);
        }
        ASSERT_EQ(next(), "");
        EXPECT_EQ(heard(), Lines{}) << "a dimmed arrow does not react";

        ASSERT_EQ(back(), "");
        log = heard();
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(log[0], "stopall");
        EXPECT_EQ(log[1], "open " + kClick);
        EXPECT_EQ(S().current_frame(), 2);
        EXPECT_TRUE(enabled("next_mc"));

        ASSERT_EQ(back(), "");
        log = heard();
        // onto frame 1: its own start stops everything, then the step stops and clicks
        EXPECT_EQ(log.size(), 4u);
        EXPECT_EQ(log[0], "stopall");
        EXPECT_EQ(log[1], "stopall");
        EXPECT_TRUE(is_click(log.back())) << "the click is heard";
        EXPECT_EQ(S().current_frame(), 1);
        EXPECT_TRUE(dimmed("back_mc"));
        EXPECT_TRUE(enabled("next_mc"));
        // Frame 1 has started twice by now; a second Click handler would make one click step
        // twice.
        EXPECT_EQ(at(sub + "/next_mc").handler_count(platform::EventType::Click), 1u);
        ASSERT_TRUE(h.press(std::string(kHost) + "/home_btn"));
        h.release();
        ASSERT_TRUE(h.click(std::string(kMenu) + "/home_btn"));
    }
}

// Quick next steps: one class lets the earlier clicks ring on, the other cuts them.
TEST_F(SubPagerTest, QuickNextStepsOverlapOnlyWithoutTheStop) {
    for (const Placed& p : kPlaced) {
        SCOPED_TRACE(p.sub);
        show(p);
        ASSERT_EQ(next(), "");
        ASSERT_EQ(next(), "");
        // show() left the log empty, so these lines cover the steps 1 -> 2 -> 3 and nothing
        // earlier.
        const Lines log = heard();
        const auto stops = std::count(log.begin(), log.end(), "stopall");
        EXPECT_EQ(stops, p.next_stops_all ? 2 : 0);
        EXPECT_EQ(std::count_if(log.begin(), log.end(), is_click), 2);
        ASSERT_TRUE(h.press(std::string(kHost) + "/home_btn"));
        h.release();
        ASSERT_TRUE(h.click(std::string(kMenu) + "/home_btn"));
    }
}

}  // namespace
