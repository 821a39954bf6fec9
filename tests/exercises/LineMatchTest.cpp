// The line-match exercises on the real content: the line layers, the redraw of the line
// of the item pressed last, the judging, tries, success and again.
#include <string>

#include "DragFixture.h"
#include "exercises/ArmedControl.h"
#include "exercises/LineMatchExercise.h"
#include "platform/Stage.h"

namespace {

using book::ArmedControl;
using book::LineMatchExercise;

// Drags items onto targets and checks the line that each one trails from its start, along with the
// judging, the count of failures and the again control. Each item owns a layer holding its line,
// and a redraw that a press switches on updates the line of the item pressed last, frame by frame.
// The tests therefore run a frame after moving an item and before reading its line. The check has
// to be woken by a press, so a test drops an item before it expects a verdict.
const std::string kStart = "contents/mainScenes/units/unit3/sounds/sound/word9.mp3";

class LineMatch : public DragFixture {
protected:
    void SetUp() override { e = &make<LineMatchExercise>("Symbol54copy_345"); }
    // The item holds its layer weakly and the temporary lock ends with this statement, so the
    // reference is good only while the exercise keeps the layer as a child. A layer that is gone
    // would make this dereference null.
    platform::Clip& layer(int k) { return *e->DragArr[static_cast<std::size_t>(k)].line.lock(); }
    // The one line of item k's layer, as (from, to), or nothing.
    std::vector<platform::Line> line(int k) { return layer(k).lines(); }
    XY home(int k) {
        const auto& it = e->DragArr[static_cast<std::size_t>(k)];
        return {it.xPos, it.yPos};
    }
    static XY xy(platform::Point p) { return {p.x, p.y}; }
    // A line of some length shows on item k's layer.
    bool shows(int k) {
        // A line whose two ends coincide counts as not showing, because an item that returned home
        // can leave such a line on its layer instead of an empty layer.
        for (const auto& l : line(k))
            if (l.from.x != l.to.x || l.from.y != l.to.y) return true;
        return false;
    }
    bool free(int t) { return e->DropArr[static_cast<std::size_t>(t)].Balnk; }
    LineMatchExercise* e = nullptr;
};

TEST_F(LineMatch, EachItemHasOneLayerAboveTheThreeLowestChildrenHoweverOftenAgainRuns) {
    for (int round = 0; round < 3; ++round) {
        // Each insertion at index 3 pushes the earlier layers up by one, so layer 0 ends at index
        // 6, layer 1 at 5, layer 2 at 4 and layer 3 at 3.
        for (int k = 0; k < 4; ++k) {
            // Inserted in item order at index 3: each later layer beneath the earlier ones.
            EXPECT_EQ(ex->child_at(3 + static_cast<std::size_t>(3 - k)), &layer(k));
        }
        drop_on("drag0", "drop0");
        ASSERT_TRUE(click("againBtn"));
    }
    // Line layers are recognised as children with neither a symbol nor a graphic. Again has run
    // three times by now, so a layer added on any of those runs would push the count above four.
    std::size_t layers = 0;
    for (std::size_t i = 0; i < ex->num_children(); ++i)
        if (!ex->child_at(i)->symbol() && !ex->child_at(i)->is_graphic()) ++layers;
    EXPECT_EQ(layers, 4u);
}

TEST_F(LineMatch, TheLineFollowsTheItemFromItsHomeAndStaysWhereItRests) {
    EXPECT_FALSE(e->redrawing()) << "off at the start";
    press_only("drag1");
    h.move_to(centre("drop3"));
    h.frames(1);
    ASSERT_EQ(line(1).size(), 1u);
    EXPECT_EQ(xy(line(1)[0].from), home(1));
    EXPECT_EQ(xy(line(1)[0].to), at("drag1"));
    EXPECT_EQ(line(1)[0].width, 3);
    h.release();
    h.frames(1);
    ASSERT_EQ(line(1).size(), 1u);
    EXPECT_EQ(xy(line(1)[0].to), at("drop3")) << "jumped with it onto the target";
    // Another item's press leaves this line alone.
    drop_nowhere("drag2");
    EXPECT_EQ(xy(line(1)[0].to), at("drop3"));
    ASSERT_EQ(line(2).size(), 1u);
    EXPECT_EQ(xy(line(2)[0].from), xy(line(2)[0].to)) << "back home: no length";
}

TEST_F(LineMatch, WithTheRedrawOnAStillPageIsNotDrawnAgainUntilALineMoves) {
    platform::Stage& stage = h.stage();
    drop_on("drag0", "drop0");
    drop_on("drag1", "drop1");
    h.frames(1);
    // Reading the flag also clears it, so the drops above cannot account for a redraw reported
    // after the five idle frames.
    stage.take_dirty();
    h.frames(5);
    EXPECT_TRUE(e->redrawing());
    EXPECT_FALSE(stage.take_dirty()) << "five frames redrew the same line";
    EXPECT_FALSE(stage.animating()) << "the loop may sleep";

    press_only("drag1");
    h.move_to(centre("drop3"));
    EXPECT_TRUE(stage.animating());
    h.frames(1);
    EXPECT_TRUE(stage.take_dirty());
    ASSERT_EQ(line(1).size(), 1u);
    EXPECT_EQ(xy(line(1)[0].to), at("drag1")) << "the line follows the moved item";
    EXPECT_EQ(xy(line(0)[0].to), at("drop0"));
    h.release();
}

TEST_F(LineMatch, PickingUpAPlacedItemFreesItsTarget) {
    drop_on("drag0", "drop0");
    EXPECT_FALSE(free(0));
    // The target is free as soon as the item is pressed, before it moves. The release over no
    // target must then leave it free.
    press_only("drag0");
    EXPECT_TRUE(free(0));
    h.move_to(nowhere());
    h.release();
    h.frames(1);
    EXPECT_EQ(at("drag0"), home(0));
    EXPECT_TRUE(free(0));
}

TEST_F(LineMatch, TheCheckSleepsUntilAPressAndAgainPutsItBackToSleep) {
    ASSERT_TRUE(click("checkBtn"));
    EXPECT_EQ(wrong(), nullptr) << "nothing before the first press";
    EXPECT_FALSE(c("checkBtn").hand_cursor());
    // One press on an item is enough to arm the check. With the other three items still at home,
    // the verdict has to be a failure.
    drop_on("drag0", "drop0");
    ASSERT_TRUE(click("checkBtn"));
    ASSERT_NE(wrong(), nullptr);
    ASSERT_TRUE(click("againBtn"));
    EXPECT_EQ(wrong(), nullptr);
    EXPECT_FALSE(ArmedControl::armed(c("checkBtn"), *e, "checkWords"));
    EXPECT_FALSE(c("checkBtn").hand_cursor());
    // shows() is used rather than an empty layer, since a line of no length is also acceptable
    // after again.
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(shows(k));
}

TEST_F(LineMatch, AFailureClearsTheWrongLinesStopsTheRedrawAndCountsTheFrames) {
    drop_on("drag0", "drop0");
    drop_on("drag1", "drop2");  // wrong
    heard();
    struct Step {
        int frame;
        bool sound;
    };
    // The first failure gives frame 2 with the sound, the second frame 3 in silence. Nothing is
    // moved in between: drag1 has gone home, so the second check fails as well.
    for (const Step s : {Step{2, true}, Step{3, false}}) {
        ASSERT_TRUE(click("checkBtn"));
        h.frames(1);
        ASSERT_NE(wrong(), nullptr);
        EXPECT_EQ(wrong()->current_frame(), s.frame);
        EXPECT_EQ(played(heard(), "AllUn/effect/false.mp3"), s.sound);
    }
    EXPECT_FALSE(e->redrawing());
    EXPECT_EQ(at("drag1"), home(1));
    EXPECT_TRUE(line(1).empty());
    EXPECT_TRUE(free(1));
    EXPECT_EQ(line(0).size(), 1u) << "the right one keeps its line";
    EXPECT_EQ(at("drag0"), at("drop0"));
    close(wrong());
    press_only("drag0");
    EXPECT_TRUE(e->redrawing()) << "the next press switches it on again";
    h.release();
    // Again resets the count, so the next failure shows frame 2 and not a later one. drag0 goes to
    // drop1 this time to make that failure certain.
    ASSERT_TRUE(click("againBtn"));
    drop_on("drag0", "drop1");
    ASSERT_TRUE(click("checkBtn"));
    EXPECT_EQ(wrong()->current_frame(), 2) << "after again the count starts over";
}

TEST_F(LineMatch, SuccessLocksTheItemsKeepsEveryLineAndDisarmsTheCheck) {
    for (int k = 0; k < 4; ++k) drop_on(drag(k), drop(k));
    ASSERT_TRUE(click("checkBtn"));
    ASSERT_NE(good(), nullptr);
    EXPECT_EQ(good()->x(), -532);
    EXPECT_FALSE(c("checkBtn").hand_cursor());
    for (int k = 0; k < 4; ++k) {
        ASSERT_EQ(line(k).size(), 1u);
        EXPECT_EQ(xy(line(k)[0].to), at(drop(k)));
    }
    // Tries to drag a judged item away; had the success not locked it, it would end at its home
    // instead of on drop3.
    drop_nowhere("drag3");
    EXPECT_EQ(at("drag3"), at("drop3")) << "locked";
    ASSERT_TRUE(click("againBtn"));
    EXPECT_EQ(good(), nullptr);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(at(drag(k)), home(k));
        EXPECT_FALSE(shows(k));
        EXPECT_TRUE(free(k));
    }
}

TEST_F(LineMatch, TheClassWithAQuestionStandsItsPopupsHigherAndPlaysItsSounds) {
    // Takes the sounds of the exercise built in SetUp, which plays the same start sound. Left in
    // the log, they would let the check on the second exercise pass even if that one stayed
    // silent.
    Log start = heard();
    EXPECT_TRUE(played(start, kStart));
    e = &make<LineMatchExercise>("Symbol53copy15_323", 640, 506);
    EXPECT_TRUE(played(heard(), kStart));
    EXPECT_FALSE(ex->playing()) << "this class stops its clip";
    ASSERT_TRUE(click("read0"));
    const Log q = heard();
    ASSERT_FALSE(q.empty());
    // The question button silences everything before it plays, so the stop has to be the first
    // entry.
    EXPECT_EQ(q.front(), "stopall");
    EXPECT_TRUE(played(q, "AllUn/un9/sounds/Qus1.mp3"));
    drop_on("drag0", "drop1");
    ASSERT_TRUE(click("checkBtn"));
    ASSERT_NE(wrong(), nullptr);
    EXPECT_EQ(wrong()->x(), -475);
    EXPECT_EQ(wrong()->y(), -404);
}

}  // namespace
