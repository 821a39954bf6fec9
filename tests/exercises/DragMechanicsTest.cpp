// The drag mechanics every drag exercise shares, on a drag-match class laid out so that
// boxes meet where a case needs them to: drop0 and drop1 overlap (an item placed on drop0
// still meets drop1), drop2 and drop3 stand 20 apart (an item dropped across the gap
// meets both, but placed on drop2 it no longer meets drop3). A line-match class has the
// same first three targets and items.
#include <string>

#include "DragFixture.h"
#include "exercises/DragMatchExercise.h"
#include "exercises/LineMatchExercise.h"

namespace {

using book::DragMatchExercise;
using platform::EventType;

const char* kBook = R"({"stage": {"width": 1280, "height": 720, "fps": 30, "root": "Host"}, "symbols": {
  "Host": {"placements": []},
  "Close": {"placements": [{"kind": "rect", "w": 40, "h": 40, "fill": "#cccccc"}]},
  "Good5a": {"frames": 2, "placements": [{"symbol": "Close", "name": "exitTry", "x": 900, "y": 500}]},
  "Wrong5a": {"frames": 4, "placements": [{"symbol": "Close", "name": "exitTry", "x": 900, "y": 500}]},
  "Good9a": {"frames": 2, "placements": [{"symbol": "Close", "name": "exitTry", "x": 900, "y": 500}]},
  "Wrong9a": {"frames": 4, "placements": [{"symbol": "Close", "name": "exitTry", "x": 900, "y": 500}]},
  "Slot": {"placements": [{"kind": "rect", "w": 100, "h": 100, "fill": "#eeeeee"}]},
  "Word": {"frames": 2, "stops": [1, 2], "placements": [{"kind": "rect", "w": 100, "h": 40, "fill": "#ffffff", "frames": 1},
    {"kind": "rect", "w": 100, "h": 40, "fill": "#00aa00", "frames": 2}]},
  "Button": {"placements": [{"kind": "rect", "w": 100, "h": 40, "fill": "#888888"}]},
  "Symbol54copy2_229": {"placements": [
    {"symbol": "Slot", "name": "drop0", "x": 0, "y": 0},
    {"symbol": "Slot", "name": "drop1", "x": 90, "y": 0},
    {"symbol": "Slot", "name": "drop2", "x": 400, "y": 0},
    {"symbol": "Slot", "name": "drop3", "x": 520, "y": 0},
    {"symbol": "Word", "name": "drag0", "x": 0, "y": 300},
    {"symbol": "Word", "name": "drag1", "x": 150, "y": 300},
    {"symbol": "Word", "name": "drag2", "x": 300, "y": 300},
    {"symbol": "Word", "name": "drag3", "x": 450, "y": 300},
    {"symbol": "Button", "name": "checkBtn", "x": 600, "y": 450},
    {"symbol": "Button", "name": "againBtn", "x": 750, "y": 450}]},
  "Symbol54copy6_356": {"placements": [
    {"symbol": "Slot", "name": "drop0", "x": 0, "y": 0},
    {"symbol": "Slot", "name": "drop1", "x": 90, "y": 0},
    {"symbol": "Slot", "name": "drop2", "x": 400, "y": 0},
    {"symbol": "Word", "name": "drag0", "x": 0, "y": 300},
    {"symbol": "Word", "name": "drag1", "x": 150, "y": 300},
    {"symbol": "Word", "name": "drag2", "x": 300, "y": 300},
    {"symbol": "Button", "name": "checkBtn", "x": 600, "y": 450},
    {"symbol": "Button", "name": "againBtn", "x": 750, "y": 450}]}}})";

constexpr double kX = 100, kY = 100;  // the exercise's origin on the stage

class DragMechanics : public DragFixture {
protected:
    DragMechanics() : DragFixture(platform::Library::from_json(kBook, "drag.json")) {}
    void SetUp() override { drag_ex = ex_ = &make<DragMatchExercise>("Symbol54copy2_229", kX, kY); }
    DragMatchExercise& e() { return *ex_; }
    // A stage point in the exercise's coordinates.
    static Point local(double x, double y) { return {kX + x, kY + y}; }
    bool free(int t) { return drag_ex->DropArr[static_cast<std::size_t>(t)].Balnk; }
    int record(int k) { return drag_ex->DragArr[static_cast<std::size_t>(k)].dropObj; }
    DragMatchExercise* ex_ = nullptr;
    book::DragExercise* drag_ex = nullptr;  // the exercise made last, of either class
};

TEST_F(DragMechanics, ADropOnNoTargetSendsTheItemHomeAndFreesTheTargetItLayOn) {
    drop_on("drag0", "drop2");
    EXPECT_EQ(at("drag0"), at("drop2"));
    EXPECT_FALSE(free(2));
    drop_nowhere("drag0");
    EXPECT_EQ(at("drag0"), (XY{0, 300}));
    EXPECT_EQ(c("drag0").current_frame(), 1);
    EXPECT_TRUE(free(2));
    EXPECT_EQ(record(0), -1);
    drop_on("drag1", "drop2");
    EXPECT_EQ(at("drag1"), at("drop2")) << "the freed target takes another item";
}

TEST_F(DragMechanics, TheItemFollowsAtItsGrabOffsetAnywhereAndAReleaseThereEndsTheDrag) {
    // Grabbed 5 px inside its top left corner.
    h.move_to(local(5, 305));
    h.press();
    EXPECT_EQ(h.stage().dragged(), &c("drag0"));
    h.move_to({1275, 715});  // past the exercise, at the stage's far corner
    EXPECT_EQ(at("drag0"), (XY{1270 - kX, 710 - kY}));
    EXPECT_TRUE(h.stage().root().has_handler(EventType::Release, *ex, "dropObj"));
    h.release();
    EXPECT_EQ(h.stage().dragged(), nullptr);
    EXPECT_FALSE(h.stage().root().has_handler(EventType::Release, *ex, "dropObj"));
    EXPECT_EQ(at("drag0"), (XY{0, 300})) << "no target there: home";
    h.move_to(local(300, 200));
    EXPECT_EQ(at("drag0"), (XY{0, 300})) << "the drag has ended";
}

TEST_F(DragMechanics, APlacedItemDroppedBackOnItsTargetTakesItAgain) {
    drop_on("drag0", "drop2");
    h.move_to(centre("drag0"));
    h.press();
    EXPECT_TRUE(free(2)) << "the press frees its target";
    EXPECT_EQ(c("drag0").current_frame(), 1);
    EXPECT_EQ(record(0), 2) << "the record stays until the release";
    h.release();
    EXPECT_EQ(at("drag0"), at("drop2"));
    EXPECT_FALSE(free(2));
    EXPECT_EQ(c("drag0").current_frame(), 2);
}

TEST_F(DragMechanics, ADropOnTakenTargetsOnlyGoesHomeAndLeavesTheirItems) {
    drop_on("drag0", "drop2");
    drop_on("drag1", "drop2");
    EXPECT_EQ(at("drag1"), (XY{150, 300}));
    EXPECT_EQ(c("drag1").current_frame(), 1);
    EXPECT_EQ(at("drag0"), at("drop2"));
    EXPECT_FALSE(free(2));
}

// Dropped where its box meets A and then B in scan order.
TEST_F(DragMechanics, ADropMeetingTwoTargetsMovesOnOnlyWhileItStillMeetsTheLater) {
    struct Case {
        const char* what;
        Point drop;  // where the item's centre is released, in the exercise's coordinates
        int a, b;
        int ends_on;
    };
    const Case cases[] = {
        {"placed on drop0 it still meets drop1", {95, 50}, 0, 1, 1},
        {"placed on drop2 it no longer meets drop3", {510, 50}, 2, 3, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        drop_at("drag3", local(k.drop.x, k.drop.y));
        EXPECT_EQ(at("drag3"), at("drop" + std::to_string(k.ends_on)));
        EXPECT_EQ(record(3), k.ends_on);
        EXPECT_EQ(free(k.a), k.ends_on != k.a);
        EXPECT_EQ(free(k.b), k.ends_on != k.b);
        drop_nowhere("drag3");
        EXPECT_TRUE(free(k.a) && free(k.b));
    }
}

TEST_F(DragMechanics, ALockedItemIgnoresAPressAndKeepsItsFrameAndPlace) {
    drop_on("drag0", "drop2");
    e().lock(0);
    EXPECT_EQ(c("drag0").current_frame(), 2);
    EXPECT_EQ(at("drag0"), at("drop2"));
    press_only("drag0");
    EXPECT_EQ(h.stage().dragged(), nullptr) << "the press never reached the item";
    h.move_to(nowhere());
    h.release();
    EXPECT_EQ(at("drag0"), at("drop2"));
    EXPECT_FALSE(free(2));
    e().unlock(0);
    EXPECT_EQ(c("drag0").current_frame(), 2);
    drop_nowhere("drag0");
    EXPECT_EQ(at("drag0"), (XY{0, 300}));
}

TEST_F(DragMechanics, AfterAgainEveryItemKeepsOnePressHandler) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(click("againBtn"));
    for (int k = 0; k < 4; ++k) EXPECT_EQ(c("drag" + std::to_string(k)).handler_count(EventType::Press), 1u);
    press_only("drag1");
    EXPECT_EQ(e().currentObj, 1);
    h.release();
    EXPECT_EQ(h.stage().root().handler_count(EventType::Release), 0u);
}

TEST_F(DragMechanics, AReleaseWithoutADragReachesNoExercise) {
    h.move_to(local(300, 200));
    h.press();
    h.release();
    EXPECT_EQ(e().currentObj, -1);
    EXPECT_EQ(h.stage().root().handler_count(EventType::Release), 0u);
}

// Right wherever it lies, whichever target took it: drag0 on drop1 meets drop0, and
// drag1 on drop0 meets drop1 (which, taken, did not take it).
TEST_F(DragMechanics, AnItemIsRightWhereverItsBoxMeetsItsOwnTarget) {
    drop_at("drag0", local(200, 50));  // meets drop1 only
    EXPECT_EQ(at("drag0"), at("drop1"));
    drop_at("drag1", local(30, 50));  // meets drop0 only; placed there it meets the taken drop1
    EXPECT_EQ(at("drag1"), at("drop0"));
    drop_on("drag2", "drop2");
    drop_on("drag3", "drop3");
    heard();
    ASSERT_TRUE(click("checkBtn"));
    EXPECT_NE(good(), nullptr);
    EXPECT_EQ(wrong(), nullptr);
}

// A wrong item frees the target it lay on, not its own. Here drag1 lies on drop0 and counts
// as right from there (it meets drop1), while the wrong drag2 lies on drop1 and goes home:
// drop1 is empty and must take an item again, and drop0, where drag1 still lies, must
// stay taken. Both drag exercises with targets that take one item judge this way.
TEST_F(DragMechanics, TheJudgingFreesTheTargetAWrongItemLayOnAndNoOther) {
    for (const char* symbol : {"Symbol54copy2_229", "Symbol54copy6_356"}) {
        SCOPED_TRACE(symbol);
        drag_ex = &make<book::DragExercise>(symbol, kX, kY);
        drop_at("drag2", local(200, 50));  // onto drop1
        drop_at("drag1", local(30, 50));   // onto drop0, meeting drop1
        drop_at("drag0", local(450, 50));  // onto drop2: wrong
        ASSERT_TRUE(click("checkBtn"));
        ASSERT_NE(wrong(), nullptr);
        EXPECT_EQ(at("drag2"), (XY{300, 300}));
        EXPECT_EQ(at("drag0"), (XY{0, 300}));
        EXPECT_EQ(at("drag1"), at("drop0")) << "right where it lies";
        EXPECT_TRUE(free(1)) << "drag2 left it";
        EXPECT_TRUE(free(2)) << "drag0 left it";
        EXPECT_FALSE(free(0)) << "drag1 lies on it";
        close(wrong());
        drop_at("drag2", local(200, 50));
        EXPECT_EQ(at("drag2"), at("drop1")) << "the emptied drop1 takes an item";
        drop_at("drag0", local(30, 50));
        EXPECT_EQ(at("drag0"), (XY{0, 300})) << "drop0 is still drag1's";
    }
}

}  // namespace
