// The tick-every-right-item exercises on the real book, driven through the pointer.
#include <algorithm>
#include <string>
#include <vector>

#include "../pages/PageBook.h"
#include "exercises/GoodPopup.h"
#include "exercises/MultiSelectExercise.h"
#include "exercises/WrongPopup.h"

namespace {

using book::MultiSelectExercise;

const std::string kFalse = "AllUn/effect/false.mp3";
const std::string kTrue = "AllUn/effect/true.mp3";
const std::string kStart2 = "contents/mainScenes/units/unit2/sounds/sound/word9.mp3";

struct Place {
    const char* symbol;
    int unit;
    int frame;
};
const Place kPlaces[] = {
    {"Symbol54copy2_129", 5, 13},  {"Symbol54copy8_166", 6, 11}, {"Symbol54copy13_243", 6, 16},
    {"Symbol54copy14_249", 6, 17}, {"unit09WB1010_186", 7, 16},  {"Symbol54copy4_208", 7, 18},
    {"Symbol54copy_211", 7, 19},
};

class MultiSelect : public PageBook {
protected:
    std::string ex;

    MultiSelectExercise& go(const Place& p) {
        open(p.unit, p.frame);
        ex = pager + "/exercise";
        return dynamic_cast<MultiSelectExercise&>(at(ex));
    }
    MultiSelectExercise& go(const char* symbol) {
        for (const auto& p : kPlaces)
            if (std::string(symbol) == p.symbol) return go(p);
        throw std::runtime_error(symbol);
    }
    Log tick(int n) { return click(ex + "/ch" + std::to_string(n)); }
    Log check() { return click(ex + "/checkBtn"); }
    int item_frame(int n) { return frame_of(ex + "/ch" + std::to_string(n)); }
    // Exactly: the file opened and played on some channel.
    static bool speaks(const Log& log, const std::string& file) {
        return log.size() == 2 && log[0] == "open " + file && log[1].rfind("play " + file + " ch", 0) == 0;
    }
};

// Every exercise: its start sound, then the right items ticked through the pointer give
// the GoodPopup and lock the items and checkBtn; only againBtn starts afresh.
TEST_F(MultiSelect, EachExerciseSolvedByTickingExactlyItsRightItems) {
    for (const auto& p : kPlaces) {
        SCOPED_TRACE(p.symbol);
        if (!pager.empty()) home();
        // The exercise starts on the frame the pager enters: hear that step.
        open(p.unit, p.frame - 1);
        ASSERT_TRUE(h.click(pager + "/next_mc"));
        away();
        const Log entry = h.take_trace();
        ex = pager + "/exercise";
        auto& e = dynamic_cast<MultiSelectExercise&>(at(ex));
        ASSERT_EQ(e.symbol_name(), p.symbol);
        const auto* row = MultiSelectExercise::row_of(p.symbol);
        EXPECT_EQ(mentions(entry, kStart2), row->protocol.start_sound != book::Exercise::StartSound::None);
        EXPECT_EQ(e.counter, 1);
        EXPECT_FALSE(at(ex + "/checkBtn").hand_cursor()) << "disarmed at the start";
        for (int n : row->right) tick(n);
        EXPECT_EQ(check(), Log{}) << "the popup speaks on its frame 2";
        h.frames(2);
        EXPECT_TRUE(speaks(h.take_trace(), kTrue));
        auto good = e.fullAnswer.lock();
        ASSERT_TRUE(good);
        EXPECT_EQ(good->current_frame(), 2);
        EXPECT_EQ(good->symbol_name(), "Good" + std::to_string(p.unit) + "a");
        EXPECT_FALSE(at(ex + "/checkBtn").hand_cursor());
        EXPECT_FALSE(at(ex + "/checkBtn").pointer_input());
        EXPECT_FALSE(at(ex + "/ch1").pointer_input());
        // Closing the popup leaves it solved.
        click(ex + "/" + good->symbol_name() + "/exitTry");
        EXPECT_TRUE(e.fullAnswer.expired());
        const int before = item_frame(row->right.front());
        click(ex + "/ch" + std::to_string(row->right.front()));
        EXPECT_EQ(item_frame(row->right.front()), before) << "items no longer respond";
    }
}

TEST_F(MultiSelect, RightItemsWithOneWrongFailThenTheRightOnesCountAgain) {
    auto& e = go("Symbol54copy8_166");  // right: ch5, ch6
    tick(5);
    tick(1);
    tick(6);
    EXPECT_EQ(e.yourAns, (std::vector<std::string>{"ch5", "ch1", "ch6"}));
    const Log failed = check();
    EXPECT_EQ(item_frame(1), 1) << "the wrong pick is unticked";
    EXPECT_EQ(item_frame(5), 2);
    EXPECT_EQ(item_frame(6), 2);
    EXPECT_EQ(e.yourAns, (std::vector<std::string>{"ch5", "ch6"}));
    EXPECT_EQ(e.counter, 2);
    EXPECT_EQ(e.feedBack.lock()->current_frame(), 2);
    EXPECT_TRUE(speaks(failed, kFalse));
    click(ex + "/Wrong6a/exitTry");
    check();
    EXPECT_TRUE(e.fullAnswer.lock());
}

// The counter rule: frame 2 with its sound, then frame 3 in silence; the again step
// silences everything, unticks, removes the popups, and the next failure speaks again.
TEST_F(MultiSelect, FailuresCountUpAndAgainStartsTheCountAfresh) {
    auto& e = go("Symbol54copy4_208");  // right: ch5
    tick(1);
    EXPECT_TRUE(speaks(check(), kFalse));
    EXPECT_EQ(e.feedBack.lock()->current_frame(), 2);
    tick(2);
    EXPECT_EQ(check(), Log{}) << "later failures are silent";  // the open popup makes way
    EXPECT_EQ(e.feedBack.lock()->current_frame(), 3);
    EXPECT_EQ(h.find_all("Wrong7a").size(), 1u) << "one WrongPopup at a time";
    tick(3);
    EXPECT_EQ(click(ex + "/againBtn"), Log{"stopall"});
    EXPECT_TRUE(e.feedBack.expired());
    EXPECT_EQ(h.find(ex + "/Wrong7a"), nullptr);
    EXPECT_EQ(e.counter, 1);
    EXPECT_EQ(item_frame(3), 1);
    EXPECT_TRUE(e.yourAns.empty());
    // checkBtn stayed armed: judging nothing ticked fails, at frame 2 with its sound.
    EXPECT_TRUE(at(ex + "/checkBtn").hand_cursor());
    EXPECT_TRUE(speaks(check(), kFalse));
    EXPECT_EQ(e.feedBack.lock()->current_frame(), 2);
}

TEST_F(MultiSelect, AllFourRightAndThreeOfThemNot) {
    auto& e = go("Symbol54copy14_249");
    for (int n : {1, 2, 3}) tick(n);
    check();
    EXPECT_TRUE(e.fullAnswer.expired());
    EXPECT_TRUE(e.feedBack.lock());
    click(ex + "/Wrong6a/exitTry");
    tick(4);
    check();
    EXPECT_TRUE(e.fullAnswer.lock());
}

TEST_F(MultiSelect, UntickingARightItemTakesItOutOfThePicks) {
    auto& e = go("Symbol54copy_211");  // right: ch1 ch2 ch4
    for (int n : {1, 2, 3}) tick(n);
    check();
    click(ex + "/Wrong7a/exitTry");
    tick(4);
    tick(2);  // unticked
    EXPECT_EQ(item_frame(2), 1);
    check();
    EXPECT_TRUE(e.fullAnswer.expired());
    EXPECT_EQ(e.feedBack.lock()->current_frame(), 3);
    click(ex + "/Wrong7a/exitTry");
    tick(2);
    check();
    EXPECT_TRUE(e.fullAnswer.lock());
}

// The question button of unit 5's exercise: it cuts the start sound, restarts on each
// click, animates from frame 1, and no again step touches it.
TEST_F(MultiSelect, QuestionButtonOfSymbol54copy2_129) {
    open(5, 12);
    ASSERT_TRUE(h.click(pager + "/next_mc"));
    away();
    ex = pager + "/exercise";
    Log entry = h.take_trace();
    auto start = std::find_if(entry.begin(), entry.end(),
                              [](const std::string& l) { return l.rfind("play " + kStart2, 0) == 0; });
    ASSERT_NE(start, entry.end());
    const int start_ch = channel_of(*start);
    const std::string q = "AllUn/un5/sounds/Qus1.mp3";
    Log first = click(ex + "/read0");
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[0], "stopall");
    EXPECT_EQ(first[1], "stop ch" + std::to_string(start_ch));
    EXPECT_EQ(first[2], "open " + q);
    EXPECT_TRUE(at(ex + "/read0").playing());
    h.frames(3);
    Log second = click(ex + "/read0");
    ASSERT_EQ(second.size(), 4u);
    EXPECT_EQ(second[1], "stop ch" + std::to_string(channel_of(first.back())));
    EXPECT_EQ(frame_of(ex + "/read0"), 1);
    h.frames(3);
    const int f = frame_of(ex + "/read0");
    click(ex + "/againBtn");
    EXPECT_EQ(frame_of(ex + "/read0"), f) << "the again step leaves the question alone";
    EXPECT_TRUE(at(ex + "/read0").hand_cursor());
}

// Leaving the page with a popup open discards both; coming back starts afresh with the
// start sound again.
TEST_F(MultiSelect, PagerStepWithAPopupOpenAndComingBack) {
    auto& e = go("Symbol54copy13_243");
    tick(3);
    check();
    ASSERT_TRUE(e.feedBack.lock());
    std::weak_ptr<platform::Clip> popup = e.feedBack;
    ASSERT_TRUE(h.click(pager + "/next_mc"));
    away();
    h.frames(2);
    EXPECT_TRUE(popup.expired());
    h.take_trace();
    ASSERT_TRUE(h.click(pager + "/back_mc"));
    away();
    EXPECT_TRUE(mentions(h.take_trace(), kStart2));
    auto& again = dynamic_cast<MultiSelectExercise&>(at(ex));
    EXPECT_EQ(again.counter, 1);
    EXPECT_TRUE(again.feedBack.expired());
    EXPECT_EQ(item_frame(3), 1);
}

}  // namespace
