/*
 * Drives simulated pointer input through a stage of nested clips and checks which clip is hit,
 * which handlers run and in what order. Most tests start from one panel scene, register listeners
 * that append strings to a log, move, press or click through the harness, and compare the log. An
 * entry reads event type, target, then the clip whose listener ran after the @. Removal and
 * destruction take effect at a flush or frame, so several tests run frames before checking. The
 * last two tests build scenes of their own, for dragging inside a scaled parent and for a class
 * that listens to itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Fixture.h"

using namespace platform;
using namespace platform_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// On the stage: panel 100..300 x 100..200 with btn 110..160 x 110..140 and
// btn2 200..250 x 110..140, and the panel's own badge 150..160 x 130..140 over a corner
// of btn; cover 190..250 x 100..140 lies over btn2.
const std::string kPanel = book(R"(
    "Btn": {"placements": [{"kind": "rect", "w": 50, "h": 30, "fill": "#ff0000"}]},
    "Cover": {"placements": [{"kind": "rect", "w": 60, "h": 40, "fill": "#00ff00"}]},
    "Panel": {"placements": [
        {"kind": "rect", "w": 200, "h": 100, "fill": "#cccccc"},
        {"symbol": "Btn", "name": "btn", "x": 10, "y": 10},
        {"symbol": "Btn", "name": "btn2", "x": 100, "y": 10},
        {"kind": "rect", "name": "badge", "x": 50, "y": 30, "w": 10, "h": 10, "fill": "#ffff00"}]},
    "Root": {"placements": [
        {"symbol": "Panel", "name": "panel", "x": 100, "y": 100},
        {"symbol": "Cover", "name": "cover", "x": 190, "y": 100}]}
)");

// Inside btn but left of the badge, which starts at x 150, so btn itself is hit.
const Point kBtn{135, 125};
// Below both buttons and the cover, whose lower edges are at y 140, so the panel's own background
// is hit.
const Point kPanelOnly{250, 180};
const Point kNothing{20, 20};

// The harness must stay the first member: the references below are initialised from it in
// declaration order. They are plain references, so a test that destroys a clip must not use its
// reference afterwards.
struct PanelTest : ::testing::Test {
    Harness h = Harness::from_json(kPanel);
    Clip& root = h.start();
    Clip& panel = *h.find("root/panel");
    Clip& btn = *h.find("root/panel/btn");
    Log log;
};

}  // namespace

TEST_F(PanelTest, PressReleaseAndClickBubbleWithTheirCurrentTarget) {
    // Registration runs type by type and the expected log does too, because the press finishes
    // bubbling from btn to the stage before the release starts, and the click comes last.
    for (auto type : {EventType::Press, EventType::Release, EventType::Click})
        for (Clip* c : {&btn, &panel, &root, &h.stage().root()}) listen(*c, type, log);
    h.click("root/panel/btn");
    EXPECT_THAT(log, ElementsAre("Press btn@btn", "Press btn@panel", "Press btn@Root", "Press btn@stage",
                                 "Release btn@btn", "Release btn@panel", "Release btn@Root", "Release btn@stage",
                                 "Click btn@btn", "Click btn@panel", "Click btn@Root", "Click btn@stage"));
}

TEST_F(PanelTest, AClipWhoseChildrenTakeNoPointerInputIsTheTargetForHitsOnThem) {
    listen(btn, EventType::Click, log);
    listen(panel, EventType::Click, log);
    // btn keeps its listener but can no longer be a target, so the hit at 135,125 goes to the
    // panel and btn's listener stays silent.
    panel.set_children_pointer_input(false);
    h.click_at(kBtn);
    EXPECT_THAT(log, ElementsAre("Click panel@panel"));
}

TEST_F(PanelTest, ACoveredControlCannotBeClickedUnlessTheCoverLetsThePointerThrough) {
    Clip& btn2 = *h.find("root/panel/btn2");
    Clip& cover = *h.find("root/cover");
    listen(btn2, EventType::Click, log);
    listen(cover, EventType::Click, log);
    // The cover spans 190..250 x 100..140 and so hides the whole of btn2; whichever point of btn2
    // is clicked, the cover is on top.
    h.click("root/panel/btn2");
    EXPECT_THAT(log, ElementsAre("Click cover@cover"));

    log.clear();
    cover.set_pointer_input(false);
    h.click("root/panel/btn2");
    EXPECT_THAT(log, ElementsAre("Click btn2@btn2"));

    // A shape of the panel drawn over part of a control covers that part: the panel is hit.
    log.clear();
    listen(btn, EventType::Click, log);
    listen(panel, EventType::Click, log);
    // This point lies in both btn and the badge. The badge is placed after btn and is a shape of
    // the panel, not a clip, so the panel becomes the target.
    h.click_at({155, 135});
    EXPECT_THAT(log, ElementsAre("Click panel@panel"));
}

TEST_F(PanelTest, TheEdgesOfAShapeFollowTheLeftTopInsideRule) {
    struct Row {
        Point p;
        const char* target;
    };
    // Left and top edges belong to a shape, right and bottom edges do not: x 110 hits btn, while x
    // 160 already falls to the panel, and x 300 is past the panel and falls to the stage.
    for (Row row :
         {Row{{110, 110}, "btn"}, Row{{159.9, 125}, "btn"}, Row{{110, 139.9}, "btn"}, Row{{160, 125}, "panel"},
          Row{{135, 140}, "panel"}, Row{{300, 150}, "stage"}, Row{{200, 200}, "stage"}}) {
        EXPECT_EQ(tag(h.stage().target_at(row.p)), row.target) << row.p.x << "," << row.p.y;
    }
}

TEST_F(PanelTest, AClipScaledToNothingTakesNoPointer) {
    btn.set_scale_x(0);
    // y 125 is within btn's vertical range, so the collapsed x axis alone has to keep btn from
    // claiming a point far to its right. The check after the panel is flattened does the same for
    // the other axis.
    EXPECT_EQ(tag(h.stage().target_at({350, 125})), "stage");
    EXPECT_EQ(tag(h.stage().target_at(kPanelOnly)), "panel");
    panel.set_scale_y(0);
    EXPECT_EQ(tag(h.stage().target_at({135, 5})), "stage");
}

TEST_F(PanelTest, AttachingTwiceRunsOnceAndOneRemovalDetaches) {
    int runs = 0, others = 0;
    // A handler is identified by event type, owner and name together. The second attach repeats
    // all three and is ignored, not substituted: runs would reach 100 if it replaced the first and
    // 101 if both ran.
    btn.on(EventType::Click, btn, "count", [&](PointerEvent&) { ++runs; });
    btn.on(EventType::Click, btn, "count", [&](PointerEvent&) { runs += 100; });
    btn.on(EventType::Click, panel, "count", [&](PointerEvent&) { ++others; });  // another owner
    btn.on(EventType::Click, btn, "other", [&](PointerEvent&) { ++others; });    // another name
    EXPECT_EQ(btn.handler_count(EventType::Click), 3u);
    h.click_at(kBtn);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(others, 2);

    // Removing one key leaves the two handlers that differ in owner or name, so others climbs from
    // 2 to 4 while runs stays at 1.
    btn.off(EventType::Click, btn, "count");
    EXPECT_FALSE(btn.has_handler(EventType::Click, btn, "count"));
    EXPECT_TRUE(btn.has_handler(EventType::Click, panel, "count"));
    h.click_at(kBtn);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(others, 4);
}

TEST_F(PanelTest, AHandlerMayRemoveTheClipItIsDispatchedToAndDispatchGoesOn) {
    btn.on(EventType::Click, btn, "close", [&](PointerEvent& e) {
        log.push_back("close");
        // From btn, two parents up is Root, so this detaches the panel together with btn in the
        // middle of the dispatch. The panel and the stage must still hear the click, which means
        // the bubbling path outlives the removal.
        e.current_target->parent()->parent()->remove_child(panel);
    });
    listen(panel, EventType::Click, log);
    listen(h.stage().root(), EventType::Click, log);
    // A weak handle observes the panel without keeping it alive. Once it has expired, the
    // fixture's panel and btn references dangle, so the rest of the test goes through the stage.
    std::weak_ptr<Clip> gone = panel.handle();
    h.click_at(kBtn);
    EXPECT_THAT(log, ElementsAre("close", "Click btn@panel", "Click btn@stage"));
    EXPECT_TRUE(gone.expired()) << "destroyed at the flush after the event";

    log.clear();
    h.click_at(kBtn);
    h.frames(2);
    EXPECT_THAT(log, ElementsAre("Click stage@stage"));
}

TEST_F(PanelTest, AClipRemovedWhilePressedGetsNoClickAndADraggedOneIsLetGo) {
    listen(btn, EventType::Click, log);
    listen(h.stage().root(), EventType::Release, log);
    btn.on(EventType::Press, btn, "vanish", [this](PointerEvent&) {
        // The drag starts before the removal, so the stage is holding a clip that leaves the tree
        // within the same handler. After a frame it must have dropped it, and the release then
        // targets the panel under the pointer, with no click for btn.
        h.stage().start_drag(btn);
        panel.remove_child(btn);
    });
    h.move_to(kBtn);
    h.press();
    h.move_to(kPanelOnly);
    h.frames(1);
    EXPECT_EQ(h.stage().dragged(), nullptr);
    h.release();
    EXPECT_THAT(log, ElementsAre("Release panel@stage"));
}

TEST_F(PanelTest, AHandlerWhoseOwnerWasDestroyedNeverRuns) {
    auto owner = h.stage().make_empty();
    root.add_child(owner);
    int runs = 0;
    btn.on(EventType::Click, *owner, "count", [&](PointerEvent&) { ++runs; });
    // Both the parent and the local pointer hold the owner, so both have to let go before it can
    // be destroyed. The handler count is 0 before the click, so the entry is gone without a
    // dispatch to clear it.
    root.remove_child(*owner);
    owner.reset();
    h.frames(1);
    EXPECT_EQ(btn.handler_count(EventType::Click), 0u);
    h.click_at(kBtn);
    EXPECT_EQ(runs, 0);
}

TEST_F(PanelTest, RollOverAndRollOutAcrossNestedClipsDoNotBubbleButPointerOutDoes) {
    for (auto type : {EventType::RollOver, EventType::RollOut, EventType::PointerOut}) {
        listen(btn, type, log);
        listen(panel, type, log);
    }
    // Starts from a known position outside the panel and discards whatever that first move logged.
    h.move_to(kNothing);
    log.clear();

    h.move_to(kBtn);
    // Entering goes from the outermost clip inwards; leaving, further down, goes from the
    // innermost outwards.
    EXPECT_THAT(log, ElementsAre("RollOver panel@panel", "RollOver btn@btn"));
    log.clear();
    h.move_to(kPanelOnly);
    // The panel hears PointerOut because it bubbles from btn, but gets no RollOut, since the
    // pointer is still inside the panel.
    EXPECT_THAT(log, ElementsAre("PointerOut btn@btn", "PointerOut btn@panel", "RollOut btn@btn"));
    log.clear();
    h.move_to(kBtn);
    EXPECT_THAT(log, ElementsAre("PointerOut panel@panel", "RollOver btn@btn"));
    log.clear();
    h.move_to(kNothing);
    EXPECT_THAT(log,
                ElementsAre("PointerOut btn@btn", "PointerOut btn@panel", "RollOut btn@btn", "RollOut panel@panel"));
    log.clear();
    // The target is the same as before the move, so nothing is reported.
    h.move_to({21, 21});
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(PanelTest, TheHandCursorShowsOverAClipThatAsksForIt) {
    panel.set_hand_cursor(true);
    h.move_to(kBtn);
    EXPECT_EQ(h.stage().cursor(), Cursor::Hand) << "btn lies inside the panel";
    h.move_to(kNothing);
    EXPECT_EQ(h.stage().cursor(), Cursor::Arrow);
    panel.set_hand_cursor(false);
    btn.set_hand_cursor(true);
    // The hand is inherited downwards, not upwards: btn asking for it does not affect the panel
    // around it.
    h.move_to(kPanelOnly);
    EXPECT_EQ(h.stage().cursor(), Cursor::Arrow);
    h.move_to(kBtn);
    EXPECT_EQ(h.stage().cursor(), Cursor::Hand);
    // No move follows, yet the cursor must change: the panel beneath is now the target, and its
    // own request was withdrawn above.
    btn.set_pointer_input(false);
    EXPECT_EQ(h.stage().cursor(), Cursor::Arrow);
}

TEST(Drag, TheDraggedClipKeepsItsGrabOffsetAndAReleaseAnywhereReachesTheStage) {
    // piece is 40 x 40 inside a tray scaled 2: 120..200 x 70..150 on the stage.
    auto h = Harness::from_json(book(R"(
        "Piece": {"placements": [{"kind": "rect", "w": 40, "h": 40, "fill": "#0000ff"}]},
        "Tray": {"placements": [{"symbol": "Piece", "name": "piece", "x": 10, "y": 10}]},
        "Root": {"placements": [
            {"kind": "rect", "w": 400, "h": 300, "fill": "#ffffff"},
            {"symbol": "Tray", "name": "tray", "x": 100, "y": 50, "scaleX": 2, "scaleY": 2},
            {"symbol": "Piece", "name": "still", "x": 0, "y": 250}]}
    )"));
    h.start();
    Clip& piece = *h.find("root/tray/piece");
    Clip& still = *h.find("root/still");
    Log log;
    piece.on(EventType::Press, piece, "grab", [&](PointerEvent&) { h.stage().start_drag(piece); });
    listen(piece, EventType::Release, log);
    listen(still, EventType::Release, log);
    // Listening at the stage root ends the drag wherever the release lands, since releases bubble
    // up to it.
    h.stage().root().on(EventType::Release, h.stage().root(), "drop", [&](PointerEvent& e) {
        log.push_back("drop " + tag(e.target));
        h.stage().stop_drag();
    });

    // The piece's corner is at 120,70 on the stage, so the grab offset is 10,20. It must hold at
    // every stop, including 5,5, which puts the corner at -5,-15 outside the stage.
    h.move_to({130, 90});
    h.press();
    for (Point p : {Point{200, 100}, Point{330, 240}, Point{5, 5}, Point{330, 240}}) {
        h.move_to(p);
        const Rect b = piece.stage_bounds();
        EXPECT_DOUBLE_EQ(b.x, p.x - 10);
        EXPECT_DOUBLE_EQ(b.y, p.y - 20);
    }
    // The position is in the tray's coordinates: the last stop puts the left edge at 330 - 10 =
    // 320 on the stage, and (320 - 100) / 2 = 110.
    EXPECT_DOUBLE_EQ(piece.x(), 110);
    h.release();
    h.move_to({50, 50});
    EXPECT_DOUBLE_EQ(piece.stage_bounds().x, 320) << "let go at the release";

    // Pressed on one clip, released far from it: only the stage hears the release.
    h.move_to({20, 270});
    h.press();
    // This point is over Root's white background, so the release targets Root and the pressed
    // clip's own Release listener adds nothing to the log.
    h.move_to({390, 10});
    h.release();
    EXPECT_THAT(log, ElementsAre("Release piece@piece", "drop piece", "drop Root"));
}

namespace {
// Attaches its own handler in its constructor, before any shared handle to it exists.
class SelfListening : public Clip {
public:
    int clicks = 0;
    SelfListening() {
        on(EventType::Click, *this, "count", [this](PointerEvent&) { ++clicks; });
    }
};
}  // namespace

TEST(Pointer, AHandlerAClassAttachesToItselfInItsConstructorRuns) {
    Registry r;
    // Binding makes the symbol's instances SelfListening objects, which the unchecked static_cast
    // below depends on.
    r.bind<SelfListening>("Btn");
    auto h = Harness::from_json(book(R"(
        "Btn": {"placements": [{"kind": "rect", "w": 20, "h": 20, "fill": "#000000"}]},
        "Root": {"placements": [{"symbol": "Btn", "name": "btn"}]}
    )"),
                                r);
    h.start();
    auto* btn = static_cast<SelfListening*>(h.find("root/btn"));
    // The clip is its own owner here, so the handler must not be taken for one whose owner has
    // been destroyed.
    EXPECT_TRUE(btn->has_handler(EventType::Click, *btn, "count"));
    h.click("root/btn");
    EXPECT_EQ(btn->clicks, 1);
}
