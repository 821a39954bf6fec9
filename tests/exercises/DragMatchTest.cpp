// The drag-match exercises of the book, and their variant with alternative targets, on
// the real content: judging, tries, the popups and again.
#include <string>

#include "DragFixture.h"
#include "exercises/ArmedControl.h"
#include "exercises/DragMatchAltExercise.h"
#include "exercises/DragMatchExercise.h"

namespace {

using book::ArmedControl;
using book::DragMatchAltExercise;
using book::DragMatchExercise;

// played() looks for a line that begins with "play", the path and a blank, so a line that only
// opens the file does not count.
const std::string kFalse = "AllUn/effect/false.mp3";
const std::string kTrue = "AllUn/effect/true.mp3";

// ------------------------------------------------------------------ drag-match

class DragMatch : public DragFixture {
protected:
    // make() throws if the symbol is of another class. The fixture's ex owns the clip and e only
    // borrows it, so e is valid until make() is called again.
    void SetUp() override { e = &make<DragMatchExercise>("Symbol54copy2_229"); }
    // Item k belongs on target k.
    void all_right() {
        for (int k = 0; k < 4; ++k) drop_on(drag(k), drop(k));
    }
    // True while no item occupies target t.
    bool free(int t) { return e->DropArr[static_cast<std::size_t>(t)].Balnk; }
    DragMatchExercise* e = nullptr;
};

TEST_F(DragMatch, EveryFailureShowsWrongFrame2WithItsSoundAndNothingMoves) {
    std::vector<XY> homes;
    for (int k = 0; k < 4; ++k) homes.push_back(at(drag(k)));
    // Takes the log so far, so that the first attempt is judged by its own sound alone.
    heard();
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        // From the second attempt on, the popup of the previous one is still open; the click must
        // reach the button all the same.
        ASSERT_TRUE(click("checkBtn")) << "armed from the start";
        h.frames(1);
        ASSERT_NE(wrong(), nullptr);
        EXPECT_EQ(popups(false).size(), 1u) << "one popup of a kind";
        EXPECT_EQ(wrong()->current_frame(), 2);
        // The place is relative to the exercise. With the exercise at 640, 362 the popup's origin
        // comes to 108, 102 on the stage.
        EXPECT_EQ(wrong()->x(), -532);
        EXPECT_EQ(wrong()->y(), -260);
        EXPECT_TRUE(played(heard(), kFalse));
        // Counting starts at 1, so the three attempts leave 2, 3 and 4.
        EXPECT_EQ(e->counter, attempt + 1);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(at(drag(k)), homes[static_cast<std::size_t>(k)]);
    }
}

TEST_F(DragMatch, TheRightStayPlacedAndMovableTheWrongGoHomeOnFrame1) {
    drop_on("drag0", "drop0");
    drop_on("drag1", "drop2");  // wrong
    ASSERT_TRUE(click("checkBtn"));
    EXPECT_EQ(at("drag0"), at("drop0"));
    EXPECT_EQ(c("drag0").current_frame(), 2);
    EXPECT_EQ(c("drag1").current_frame(), 1);
    EXPECT_NE(at("drag1"), at("drop2"));
    EXPECT_TRUE(free(1)) << "its own target";
    // Still working: a right item can be picked up again, which frees its target.
    ASSERT_TRUE(ArmedControl::armed(c("checkBtn"), *e, "checkWords"));
    // Let go off every target, the item returns to its unplaced look and gives up drop0, although
    // the check had found it right.
    drop_nowhere("drag0");
    EXPECT_EQ(c("drag0").current_frame(), 1);
    EXPECT_TRUE(free(0));
}

// With a swap, the target each item must free is the other item's own. Both have to end free,
// whichever item is judged first.
TEST_F(DragMatch, TwoSwappedItemsBothGoHomeAndBothTargetsEndFree) {
    const XY home0 = at("drag0"), home1 = at("drag1");
    drop_on("drag0", "drop1");
    drop_on("drag1", "drop0");
    ASSERT_TRUE(click("checkBtn"));
    EXPECT_EQ(at("drag0"), home0);
    EXPECT_EQ(at("drag1"), home1);
    EXPECT_TRUE(free(0));
    EXPECT_TRUE(free(1));
    EXPECT_EQ(c("drag0").current_frame(), 1);
    EXPECT_EQ(c("drag1").current_frame(), 1);
}

TEST_F(DragMatch, SuccessLocksTheItemsAndTheCheckUntilAgain) {
    std::vector<XY> homes;
    for (int k = 0; k < 4; ++k) homes.push_back(at(drag(k)));
    all_right();
    heard();
    ASSERT_TRUE(click("checkBtn"));
    ASSERT_NE(good(), nullptr);
    // click() has already run one frame, so the popup is seen here on frame 1 and the next frame
    // takes it to 2.
    EXPECT_EQ(good()->current_frame(), 1) << "frame 1 for one displayed frame";
    h.frames(1);
    EXPECT_EQ(good()->current_frame(), 2);
    EXPECT_TRUE(played(heard(), kTrue));
    EXPECT_FALSE(c("checkBtn").hand_cursor());
    // click() reports only that the pointer reaches the button, so it is true for a disarmed
    // button too; the popup count shows that no second judging took place.
    ASSERT_TRUE(click("checkBtn"));
    EXPECT_EQ(popups(true).size(), 1u) << "a disarmed check judges nothing";
    drop_nowhere("drag0");
    EXPECT_EQ(at("drag0"), at("drop0")) << "locked";
    close(good());
    EXPECT_EQ(good(), nullptr);
    // Closing the popup does not unlock anything; that is the work of again, which also sends the
    // items home, frees the targets and arms the check.
    ASSERT_TRUE(click("againBtn"));
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(at(drag(k)), homes[static_cast<std::size_t>(k)]);
        EXPECT_EQ(c(drag(k)).current_frame(), 1);
        EXPECT_TRUE(free(k));
    }
    EXPECT_TRUE(ArmedControl::armed(c("checkBtn"), *e, "checkWords"));
    drop_on("drag0", "drop0");
    EXPECT_EQ(at("drag0"), at("drop0")) << "unlocked";
}

TEST_F(DragMatch, AgainRemovesTheOpenPopupsAndCountsFromOne) {
    ASSERT_TRUE(click("checkBtn"));
    ASSERT_TRUE(click("checkBtn"));
    // Two failed checks: 1 to 2, then 2 to 3.
    EXPECT_EQ(e->counter, 3);
    ASSERT_TRUE(click("againBtn"));
    EXPECT_EQ(wrong(), nullptr);
    EXPECT_TRUE(e->feedBack.expired());
    EXPECT_EQ(e->counter, 1);
    ASSERT_TRUE(click("againBtn")) << "again with no popup open";
    EXPECT_EQ(e->counter, 1);
    // Two runs of again must leave a single click handler. If each run added one, a later click
    // would run playAgain several times.
    EXPECT_EQ(c("againBtn").handler_count(platform::EventType::Click), 1u);
}

TEST_F(DragMatch, ClosingTheWrongPopupChangesNothingElse) {
    drop_on("drag0", "drop0");
    ASSERT_TRUE(click("checkBtn"));
    close(wrong());
    EXPECT_EQ(wrong(), nullptr);
    // Closing keeps the count of tries; only again takes it back to 1 in these tests.
    EXPECT_EQ(e->counter, 2);
    EXPECT_EQ(at("drag0"), at("drop0"));
    EXPECT_TRUE(ArmedControl::armed(c("checkBtn"), *e, "checkWords"));
    EXPECT_TRUE(ArmedControl::armed(c("againBtn"), *e, "playAgain"));
}

// ------------------------------------------------------------------ alternative targets

class DragMatchAlt : public DragFixture {
protected:
    void SetUp() override { e = &make<DragMatchAltExercise>("Symbol54copy4_173"); }
    DragMatchAltExercise* e = nullptr;
};

// Here the check and again buttons start disarmed, unlike in the plain drag-match. The second
// round repeats the steps to show that again returns them to that state.
TEST_F(DragMatchAlt, TheControlsWakeAtTheFirstPressAndSleepAgainAfterAgain) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The two clicks reach their buttons but must have no effect: no popup appears and no hand
        // cursor shows.
        ASSERT_TRUE(click("checkBtn"));
        ASSERT_TRUE(click("againBtn"));
        EXPECT_EQ(wrong(), nullptr);
        EXPECT_FALSE(c("checkBtn").hand_cursor());
        EXPECT_FALSE(c("againBtn").hand_cursor());
        press_only("drag3");  // a press without a move
        h.release();
        EXPECT_TRUE(ArmedControl::armed(c("checkBtn"), *e, "checkWords"));
        EXPECT_TRUE(ArmedControl::armed(c("againBtn"), *e, "playAgain"));
        ASSERT_TRUE(click("checkBtn"));
        EXPECT_NE(wrong(), nullptr);
        ASSERT_TRUE(click("againBtn"));
        EXPECT_EQ(wrong(), nullptr);
    }
}

// Each row places the six items, target by target; every one of them is right.
TEST_F(DragMatchAlt, EitherTargetOfAPairIsRightAndTwoItemsMayShareOne) {
    // The position in a row is the item, the number its target. In the second row drag2 lies on
    // drop4, drag3 on drop5, drag4 on drop2 and drag5 on drop3. So drop2 and drop4 serve drag2 and
    // drag4 alike, and drop3 and drop5 serve drag3 and drag5.
    const std::vector<std::vector<int>> right{
        {0, 1, 2, 3, 4, 5}, {0, 1, 4, 5, 2, 3}, {0, 1, 2, 5, 2, 3},  // drag2 and drag4 together on drop2, drop4 empty
    };
    for (const auto& targets : right) {
        SCOPED_TRACE(::testing::PrintToString(targets));
        std::vector<std::pair<std::string, std::string>> on;
        for (int k = 0; k < 6; ++k) on.emplace_back(drag(k), drop(targets[static_cast<std::size_t>(k)]));
        for (const auto& [item, target] : on) drop_on(item, target);
        // An item alone must lie on its target's origin at full size; in the third row drag2 and
        // drag4 must instead fit side by side within drop2.
        expect_laid_out(on);
        ASSERT_TRUE(click("checkBtn"));
        EXPECT_NE(good(), nullptr);
        EXPECT_EQ(wrong(), nullptr);
        // A placed item stays on frame 1 here, whereas in the plain drag-match it goes to frame 2.
        for (int k = 0; k < 6; ++k) EXPECT_EQ(c(drag(k)).current_frame(), 1) << "items keep their look";
        ASSERT_TRUE(click("againBtn"));
        EXPECT_EQ(good(), nullptr);
    }
}

TEST_F(DragMatchAlt, AWrongItemGoesHomeAndAnotherOnTheSameTargetIsJudgedByItself) {
    const XY home0 = at("drag0");
    // drag0 is wrong on drop2 and drag2 is right, so the check has to judge each item and not the
    // target as a whole.
    drop_on("drag0", "drop2");
    drop_on("drag2", "drop2");
    ASSERT_TRUE(click("checkBtn"));
    EXPECT_EQ(at("drag0"), home0);
    EXPECT_EQ(c("drag0").scale_x(), 1.0) << "home at its own size";
    // Once drag0 has left, drag2 has the target to itself and must be back on its origin at full
    // size, no longer in a share.
    expect_laid_out({{"drag2", "drop2"}});
}

// Items that share a target lie side by side on it, so that each shows and each can be
// picked up again: picked up, an item comes back to its own size around the pointer, and
// let go without a move it goes back to its share. The one that stays alone closes up
// onto the target's origin.
TEST_F(DragMatchAlt, ItemsSharingATargetLieSideBySideAndEachCanBePickedUpAgain) {
    struct Case {
        std::vector<std::string> items;  // dropped on drop2 in this order
        std::string taken;               // then carried on to drop3
    };
    // The item taken is the first of two, the last of two and the middle one of three. drag0 is
    // wrong on drop2, which shows that sharing does not depend on the answer being right.
    const Case cases[] = {
        {{"drag2", "drag4"}, "drag2"},
        {{"drag2", "drag4"}, "drag4"},
        {{"drag4", "drag0", "drag2"}, "drag0"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::PrintToString(k.items));
        std::vector<std::pair<std::string, std::string>> on;
        for (const auto& item : k.items) {
            drop_on(item, "drop2");
            on.emplace_back(item, "drop2");
            // Checked after each drop, so the layout is tested with one item, then two, and in the
            // last case three.
            expect_laid_out(on);
        }
        // In the order they came, left to right.
        for (std::size_t i = 1; i < k.items.size(); ++i) EXPECT_LT(c(k.items[i - 1]).x(), c(k.items[i]).x());
        // The place and scale of the share are kept to compare with after the press that does not
        // move.
        const XY share = at(k.taken);
        const double share_scale = c(k.taken).scale_x();
        press_only(k.taken);
        EXPECT_EQ(h.stage().dragged(), &c(k.taken));
        EXPECT_EQ(c(k.taken).scale_x(), 1.0);
        // Growing about the item's origin could shift its centre away from the pointer, so the
        // centre is compared with the pointer, within rounding.
        EXPECT_NEAR(centre(k.taken).x, h.stage().pointer().x, 1e-9) << "grown around the pointer";
        EXPECT_NEAR(centre(k.taken).y, h.stage().pointer().y, 1e-9);
        h.release();
        h.frames(1);
        EXPECT_EQ(at(k.taken), share) << "a press without a move changes nothing";
        EXPECT_EQ(c(k.taken).scale_x(), share_scale);
        drop_on(k.taken, "drop3");
        // The expectation moves along with the item. In the first case drag4 is left alone on
        // drop2 and must be full size on its origin; in the third, drag4 and drag2 still share it.
        std::erase_if(on, [&](const auto& p) { return p.first == k.taken; });
        on.emplace_back(k.taken, "drop3");
        expect_laid_out(on);
        ASSERT_TRUE(click("againBtn"));
        // again must undo the shrinking as well as the placing, or the next round would start with
        // small items.
        for (const auto& item : k.items) EXPECT_EQ(c(item).scale_x(), 1.0) << item << " home at its own size";
    }
}

TEST_F(DragMatchAlt, WrongFramesFollowTheCounterAndStartOverAfterAgain) {
    // The check sleeps until an item is pressed, so this press comes first; it moves nothing.
    press_only("drag0");
    h.release();
    heard();
    struct Step {
        int frame;
        bool sound;
    };
    // The counter goes up with each failure: the first shows frame 2, the second 3, the third 4,
    // and further ones stay on 4. Only frame 2 brings the sound. heard() empties the log at each
    // step, so an earlier sound cannot count for a later one.
    for (const Step s : {Step{2, true}, Step{3, false}, Step{4, false}, Step{4, false}}) {
        ASSERT_TRUE(click("checkBtn"));
        h.frames(1);
        ASSERT_NE(wrong(), nullptr);
        EXPECT_EQ(wrong()->current_frame(), s.frame);
        EXPECT_EQ(played(heard(), kFalse), s.sound) << "frame " << s.frame;
    }
    ASSERT_TRUE(click("againBtn"));
    // again has put the check back to sleep, so an item must be pressed once more before the check
    // can show frame 2 with its sound.
    press_only("drag0");
    h.release();
    ASSERT_TRUE(click("checkBtn"));
    EXPECT_EQ(wrong()->current_frame(), 2);
    EXPECT_TRUE(played(heard(), kFalse));
}

}  // namespace
