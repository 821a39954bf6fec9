// The grid-drop exercises on the real content: groups of cells, the judging that locks
// what lies right, the again control on press, and the item pressed last on top.
#include <string>

#include "DragFixture.h"
#include "exercises/ArmedControl.h"
#include "exercises/GridDropExercise.h"

namespace {

using book::ArmedControl;
using book::GridDropExercise;

// Drags pictures onto grid cells through the simulated pointer and checks what the judging, the
// again control and the drawing order make of them. SetUp builds a fresh exercise for each test,
// and e exposes its cell flags and popups while the inherited helpers move, press and look up
// clips by name. A typical test drops items, clicks checkBtn, then reads positions, flags and
// popups. heard() hands over the sounds logged so far and empties the log, so it is called just
// before a step whose sounds matter.
class GridDrop : public DragFixture {
protected:
    void SetUp() override { e = &make<GridDropExercise>("Symbol54copy4_238"); }
    // item -> cell, every item right: any arrangement within each group.
    void place(const std::vector<int>& cells) {
        // The index is the item and the value its cell: {3, 0, 1, ...} puts drag0 on drop3, drag1
        // on drop0 and drag2 on drop1. The cells must be distinct, because a taken cell sends the
        // next item home.
        for (std::size_t k = 0; k < cells.size(); ++k) drop_on(drag(static_cast<int>(k)), drop(cells[k]));
    }
    bool free(int t) { return e->DropArr[static_cast<std::size_t>(t)].Balnk; }
    GridDropExercise* e = nullptr;
};

const std::vector<int> kRight{3, 0, 1, 7, 4, 5, 11, 9};

TEST_F(GridDrop, EveryItemInAnyCellOfItsGroupSucceedsAndTheCheckStaysArmed) {
    EXPECT_EQ(e->undefCount, 0);
    EXPECT_EQ(e->row, 4);
    EXPECT_EQ(e->col, 8);
    place(kRight);
    for (std::size_t k = 0; k < kRight.size(); ++k) EXPECT_EQ(at(drag(static_cast<int>(k))), at(drop(kRight[k])));
    heard();
    ASSERT_TRUE(click("checkBtn"));
    h.frames(1);
    ASSERT_NE(good(), nullptr);
    EXPECT_TRUE(played(heard(), "AllUn/effect/true.mp3"));
    EXPECT_EQ(e->flagAllRight, 1);
    EXPECT_TRUE(ArmedControl::armed(c("checkBtn"), *e, "checkAnswer"));
    for (int k = 0; k < 8; ++k) EXPECT_FALSE(reacts(drag(k))) << k;
    // The locked items still lie right, so a second check passes again. Closing the first popup
    // beforehand makes sure that the one found next is new.
    close(good());
    ASSERT_TRUE(click("checkBtn"));
    EXPECT_NE(good(), nullptr) << "a new GoodPopup";
    EXPECT_EQ(popups(true).size(), 1u);
}

TEST_F(GridDrop, AWrongItemGoesHomeFreeingItsCellWhileTheRightOnesLock) {
    const XY home0 = at("drag0");
    drop_on("drag0", "drop8");
    EXPECT_EQ(at("drag0"), at("drop8")) << "any free cell takes any item";
    drop_on("drag1", "drop0");
    heard();
    // By the second pass drag0 is already home, so the board fails again, and it must again give
    // frame 2 with the sound: failures are not graded by their number here.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_TRUE(click("checkBtn"));
        h.frames(1);
        ASSERT_NE(wrong(), nullptr);
        EXPECT_EQ(popups(false).size(), 1u);
        EXPECT_EQ(wrong()->current_frame(), 2);
        EXPECT_TRUE(played(heard(), "AllUn/effect/false.mp3"));
    }
    EXPECT_EQ(at("drag0"), home0);
    EXPECT_TRUE(free(8));
    EXPECT_FALSE(reacts("drag1")) << "locked on its cell";
    EXPECT_EQ(at("drag1"), at("drop0"));
    EXPECT_TRUE(reacts("drag0")) << "the items that went home move again";
}

TEST_F(GridDrop, ACellWithAnItemOnItTakesNoOther) {
    const XY home1 = at("drag1");
    drop_on("drag0", "drop2");
    drop_on("drag1", "drop2");
    EXPECT_EQ(at("drag1"), home1);
    EXPECT_EQ(at("drag0"), at("drop2"));
}

TEST_F(GridDrop, AgainActsOnPressClosesThePopupsAndFreesEveryCell) {
    std::vector<XY> homes;
    for (int k = 0; k < 8; ++k) homes.push_back(at(drag(k)));
    drop_on("drag0", "drop0");
    drop_on("drag3", "drop1");
    ASSERT_TRUE(click("checkBtn"));
    ASSERT_NE(wrong(), nullptr);
    heard();
    // Without the release, the positions read next can only come from the press itself.
    press_only("againBtn");
    for (int k = 0; k < 8; ++k) EXPECT_EQ(at(drag(k)), homes[static_cast<std::size_t>(k)]) << "before the release";
    EXPECT_EQ(wrong(), nullptr) << "the popup goes with the press";
    EXPECT_TRUE(e->feedBack.expired());
    h.release();
    EXPECT_TRUE(heard().empty()) << "again stops no sound";
    EXPECT_TRUE(ArmedControl::armed(c("checkBtn"), *e, "checkAnswer"));
    EXPECT_TRUE(reacts("drag0")) << "unlocked";
    // Different items now take the two cells used before, which shows that the cells were freed
    // and not merely left by their items.
    drop_on("drag2", "drop0");
    drop_on("drag4", "drop1");
    EXPECT_EQ(at("drag2"), at("drop0"));
    EXPECT_EQ(at("drag4"), at("drop1"));
}

// Well done, then again: the board empties and "Well done!" goes with it, so a check on
// the empty board answers "Try again!" alone.
TEST_F(GridDrop, AgainAfterASuccessTakesTheGoodPopupAwayAndTheNextCheckAnswersAlone) {
    place(kRight);
    ASSERT_TRUE(click("checkBtn"));
    ASSERT_NE(good(), nullptr);
    press_only("againBtn");
    h.release();
    EXPECT_EQ(good(), nullptr);
    EXPECT_TRUE(e->fullAnswer.expired());
    ASSERT_TRUE(click("checkBtn"));
    EXPECT_EQ(popups(true).size(), 0u);
    EXPECT_EQ(popups(false).size(), 1u);
}

TEST_F(GridDrop, TheItemPressedLastIsDrawnOnTopAlsoOverAPopupAndStaysThere) {
    ASSERT_TRUE(click("checkBtn"));
    ASSERT_NE(wrong(), nullptr);
    drop_on("drag5", "drop6");
    // Later children are drawn over earlier ones, so the last index is the top, above the popup
    // still open here.
    EXPECT_EQ(ex->child_at(ex->num_children() - 1), &c("drag5"));
    press_only("againBtn");
    h.release();
    EXPECT_EQ(ex->child_at(ex->num_children() - 1), &c("drag5"));
}

TEST_F(GridDrop, TheFourPicturesOutsideTheListTakeNoPress) {
    for (int k = 8; k < 12; ++k) {
        SCOPED_TRACE(k);
        const XY was = at(drag(k));
        press_only(drag(k));
        EXPECT_EQ(h.stage().dragged(), nullptr);
        h.move_to(centre("drop0"));
        h.release();
        EXPECT_EQ(at(drag(k)), was);
    }
    EXPECT_TRUE(free(0));
}

TEST_F(GridDrop, TheUnit7GridTakesThreeAndThree) {
    // e has to be moved to the new exercise, since free() and the tests read the cells through it.
    e = &make<GridDropExercise>("Symbol54copy5_189");
    place({2, 0, 1, 5, 3, 4});
    ASSERT_TRUE(click("checkBtn"));
    EXPECT_NE(good(), nullptr);
    EXPECT_EQ(wrong(), nullptr);
}

}  // namespace
