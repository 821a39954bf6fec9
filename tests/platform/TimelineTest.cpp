/*
 * Checks which frame a clip shows, which frame scripts run and in what order, and which child
 * instances survive a move along the timeline. A test describes its symbols in JSON, registers
 * logging scripts with record, starts a harness, then moves clips directly with stop_at and
 * play_from or lets displayed frames pass. Log entries read name:frame, followed by the parent
 * where the clip has one. Many tests clear the log after the setup, so that it holds only the
 * moves under test. Removed clips are destroyed at a later flush, so their lifetimes are watched
 * through weak pointers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Fixture.h"

using namespace platform;
using namespace platform_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Root stops on frame 1; "c" (an A, holding two leaves) arrives on frame 2.
const std::string kNested = book(R"(
    "Leaf": {"placements": [{"kind": "rect", "w": 10, "h": 10, "fill": "#000000"}]},
    "A": {"placements": [{"symbol": "Leaf", "name": "a1"}, {"symbol": "Leaf", "name": "a2", "x": 20}]},
    "B": {},
    "Root": {"frames": 3, "stops": [1], "placements": [
        {"symbol": "A", "name": "a"},
        {"symbol": "B", "name": "b"},
        {"symbol": "A", "name": "c", "frames": [2, 3]}]}
)");

// Registers logging scripts for the symbols of kNested, with the number of frames each has. The
// scripts write into the caller's log, so the log is declared before the harness and outlives it.
Registry nested_registry(Log& log) {
    Registry r;
    record(r, log, "Leaf", 1);
    record(r, log, "A", 1);
    record(r, log, "B", 1);
    record(r, log, "Root", 3);
    return r;
}

}  // namespace

TEST(Timeline, MakingAClipRunsItsChildrensFrameOneScriptsDepthFirstThenItsOwn) {
    Log log;
    auto h = Harness::from_json(kNested, nested_registry(log));
    // Root's entry is a bare "Root:1" because its first script runs while it has no parent yet;
    // the entries of later moves read "in stage".
    h.start();
    // Every placed child is already attached to its parent when its script runs.
    EXPECT_THAT(log, ElementsAre("a1:1 in a", "a2:1 in a", "a:1 in Root", "b:1 in Root", "Root:1"));
}

TEST(Timeline, AMoveRunsTheNewChildrensScriptsThenTheEnteredFramesAndAMoveToTheFrameShownRunsNothing) {
    Log log;
    auto h = Harness::from_json(kNested, nested_registry(log));
    Clip& root = h.start();
    log.clear();

    // Frame 2 brings in "c", whose subtree runs first, leaves before their parent. "a" and "b"
    // stay as they are and log nothing.
    root.stop_at(2);
    EXPECT_THAT(log, ElementsAre("a1:1 in c", "a2:1 in c", "c:1 in Root", "Root:2 in stage"));

    log.clear();
    root.stop_at(2);
    // Root is on frame 2 already, so this sets it playing without running that frame's script
    // again.
    root.play_from(2);
    EXPECT_THAT(log, IsEmpty());

    root.stop_at(3);  // "c" is kept: only the frame's own script runs
    EXPECT_THAT(log, ElementsAre("Root:3 in stage"));
}

TEST(Timeline, PlacedChildrenAreKeptDiscardedOrCreatedAndChildrenAddedByCodeAreLeftAlone) {
    const std::string json = book(R"(
        "Leaf": {"placements": [{"kind": "rect", "w": 10, "h": 10, "fill": "#000000"}]},
        "Counter": {"frames": 2, "stops": [1]},
        "Root": {"frames": 3, "stops": [1], "placements": [
            {"symbol": "Counter", "name": "keep"},
            {"symbol": "Leaf", "name": "early", "frames": [1, 2]},
            {"symbol": "Leaf", "name": "late", "frames": [2, 3]}]}
    )");
    auto h = Harness::from_json(json);
    Clip& root = h.start();
    Clip* keep = root.child("keep");
    // The changed position and frame mark this instance: if a move made "keep" anew, both would be
    // back at their starting values.
    keep->set_x(42);
    keep->stop_at(2);
    auto code = h.stage().make("Leaf");
    code->set_name("code");
    root.add_child(code);
    // A weak pointer shows when the clip is destroyed without keeping it alive, as a shared one
    // would.
    std::weak_ptr<Clip> early = root.child("early")->handle();

    // "late" appears and "early" still has its last frame here. The order becomes keep, early,
    // late, code, so the new placed child goes in beneath the one added by code, which moves up to
    // index 3.
    root.stop_at(2);
    EXPECT_EQ(root.child("keep"), keep);
    EXPECT_EQ(keep->x(), 42);
    EXPECT_EQ(keep->current_frame(), 2);
    EXPECT_EQ(root.child("early"), early.lock().get());
    ASSERT_NE(root.child("late"), nullptr);
    std::weak_ptr<Clip> late = root.child("late")->handle();
    ASSERT_EQ(root.num_children(), 4u);
    EXPECT_EQ(root.child_at(3), code.get());

    root.stop_at(3);
    EXPECT_EQ(root.child("early"), nullptr);
    EXPECT_EQ(root.child("late"), late.lock().get());
    EXPECT_EQ(root.child("code"), code.get());
    h.frames(1);
    EXPECT_TRUE(early.expired()) << "a discarded child is destroyed at the flush";

    // Going back drops "late" and brings "early" in again, giving keep, early, code.
    root.stop_at(1);
    EXPECT_EQ(root.child("late"), nullptr);
    ASSERT_NE(root.child("early"), nullptr) << "a placement that appears again makes a new instance";
    EXPECT_EQ(root.child("keep"), keep);
    // It takes its place among the placed children, under the one added by code.
    EXPECT_EQ(root.child_at(1), root.child("early"));
    EXPECT_EQ(root.child_at(2), code.get());
}

TEST(Timeline, APlacedChildRemovedOrReorderedByCodeIsNotMadeTwice) {
    const std::string json = book(R"(
        "Leaf": {"placements": [{"kind": "rect", "w": 10, "h": 10, "fill": "#000000"}]},
        "Root": {"frames": 3, "stops": [1], "placements": [
            {"symbol": "Leaf", "name": "early", "frames": [1, 2]},
            {"symbol": "Leaf", "name": "other"}]}
    )");
    auto h = Harness::from_json(json);
    Clip& root = h.start();
    // Counts by name over the whole child list, because looking up a child by name could not show
    // that there are two of them.
    auto count = [&](const std::string& name) {
        int n = 0;
        for (std::size_t i = 0; i < root.num_children(); ++i) n += root.child_at(i)->name() == name;
        return n;
    };

    // Removed by code while its frames go on: it stays away until it appears anew.
    root.remove_child(*root.child("early"));
    // Frame 2 still belongs to the same span, 1 to 2, from which the child was removed, so it is
    // not made again. Leaving the span for frame 3 and coming back to frame 1 starts a new
    // appearance.
    root.stop_at(2);
    EXPECT_EQ(count("early"), 0);
    root.stop_at(3);
    root.stop_at(1);
    EXPECT_EQ(count("early"), 1);

    // Brought to the top by code: still the timeline's child, never doubled.
    Clip* early = root.child("early");
    // Adding a child that is already there moves it to the top, from index 0 to index 1, rather
    // than adding it twice.
    root.add_child(early->handle());
    EXPECT_EQ(root.child_at(1), early);
    root.stop_at(2);
    EXPECT_EQ(count("early"), 1);
    EXPECT_EQ(root.child("early"), early);
    // Although code moved it, the timeline still takes the child away when its span ends.
    root.stop_at(3);
    EXPECT_EQ(count("early"), 0);
}

TEST(Timeline, ANewClipShowsFrameOneForOneDisplayedFrameAndAPlayingClipWraps) {
    Log log;
    Registry r;
    record(r, log, "Spin", 3);
    record(r, log, "Root", 1);
    auto h = Harness::from_json(book(R"(
        "Spin": {"frames": 3},
        "Root": {"placements": [{"symbol": "Spin", "name": "spin"}]}
    )"),
                                r);
    Clip& root = h.start();
    Clip* spin = root.child("spin");
    log.clear();

    h.frames(1);
    EXPECT_EQ(spin->current_frame(), 1);
    EXPECT_THAT(log, IsEmpty());

    h.frames(1);
    EXPECT_EQ(spin->current_frame(), 2);
    // Making the clip runs its frame 1 script at once, before it has its new name or a parent, so
    // the log shows "Spin:1".
    auto later = h.stage().make("Spin");
    later->set_name("later");
    root.add_child(later);
    // "spin" goes on to frame 3 while "later" spends its first displayed frame on frame 1. In the
    // next frame "spin" wraps and "later" moves to 2.
    h.frames(1);
    EXPECT_EQ(later->current_frame(), 1);
    h.frames(1);
    EXPECT_EQ(spin->current_frame(), 1) << "from its last frame it wraps to frame 1";
    EXPECT_EQ(later->current_frame(), 2);
    EXPECT_THAT(log, ElementsAre("spin:2 in Root", "Spin:1", "spin:3 in Root", "spin:1 in Root", "later:2 in Root"));
}

TEST(Timeline, AOneFrameClipThatPlaysRunsNoScriptAgain) {
    Log log;
    Registry r;
    record(r, log, "Root", 1);
    auto h = Harness::from_json(book(R"("Root": {})"), r);
    Clip& root = h.start();
    h.frames(5);
    root.play_from(1);
    h.frames(5);
    // The clip counts as playing, yet ten displayed frames and a play_from to the frame already
    // shown add no second entry.
    EXPECT_TRUE(root.playing());
    EXPECT_THAT(log, ElementsAre("Root:1"));
}

TEST(Timeline, PlayFromSetsPlayingFirstSoTheEnteredFramesScriptCanStopIt) {
    Log log;
    Registry r;
    // Frame 3 is no stop of the timeline; only this script stops the clip there.
    record(r, log, "Seq", 5, {{3, [](Clip& c) { c.stop(); }}});
    auto h = Harness::from_json(book(R"(
        "Seq": {"frames": 5, "labels": {"intro": 1, "quiz": 3, "end": 5}, "stops": [1, 5]}
    )",
                                     "Seq"),
                                r);
    Clip& seq = h.start();
    h.frames(1);
    log.clear();

    // If playing were set after the move, it would undo the stop made by frame 3's script and the
    // clip would run on.
    seq.play_from(3);
    EXPECT_FALSE(seq.playing());
    h.frames(3);
    EXPECT_EQ(seq.current_frame(), 3);

    ASSERT_TRUE(seq.play_from("intro"));
    EXPECT_FALSE(seq.playing()) << "frame 1 is a stop of the timeline itself";
    seq.play();
    h.frames(4);
    EXPECT_EQ(seq.current_frame(), 3) << "2, then 3, whose script stops it";
    EXPECT_THAT(log, ElementsAre("Seq:3 in stage", "Seq:1 in stage", "Seq:2 in stage", "Seq:3 in stage"));

    // From frame 4 the clip steps to 5, a stop of the timeline, and stays there instead of
    // wrapping to frame 1.
    seq.play_from(4);
    h.frames(3);
    EXPECT_EQ(seq.current_frame(), 5);
    EXPECT_FALSE(seq.playing());
}

TEST(Timeline, LabelsStopAtPlayFromAndTheLabelInForce) {
    auto h = Harness::from_json(book(R"(
        "Seq": {"frames": 6, "labels": {"intro": 2, "quiz": 4}, "stops": [1]}
    )",
                                     "Seq"));
    Clip& seq = h.start();
    EXPECT_EQ(seq.current_label(), "");

    struct Row {
        int frame;
        const char* label;
    };
    // The label in force is the nearest one at or before the frame, so frame 3 is still "intro"
    // and 6 still "quiz". Frame 1 comes last to show that going back before the first label gives
    // an empty one.
    for (Row row : {Row{2, "intro"}, Row{3, "intro"}, Row{4, "quiz"}, Row{6, "quiz"}, Row{1, ""}}) {
        seq.stop_at(row.frame);
        EXPECT_EQ(seq.current_label(), row.label) << "frame " << row.frame;
    }

    EXPECT_TRUE(seq.stop_at("quiz"));
    EXPECT_EQ(seq.current_frame(), 4);
    EXPECT_FALSE(seq.playing());
    EXPECT_TRUE(seq.play_from("intro"));
    EXPECT_EQ(seq.current_frame(), 2);
    EXPECT_TRUE(seq.playing());
    // An unknown label returns false and changes neither the frame nor whether the clip plays.
    EXPECT_FALSE(seq.stop_at("nowhere"));
    EXPECT_FALSE(seq.play_from("nowhere"));
    EXPECT_EQ(seq.current_frame(), 2);
    EXPECT_TRUE(seq.playing());
}

TEST(Timeline, AClipSentToAFrameByAnotherClipsScriptShowsThatFrame) {
    Log log;
    Registry r;
    record(r, log, "Film", 5);
    // Root's script runs in the middle of a displayed frame in which the playing film is itself
    // due to move on.
    record(r, log, "Root", 2, {{2, [](Clip& c) { c.child("film")->play_from(4); }}});
    auto h = Harness::from_json(book(R"(
        "Film": {"frames": 5},
        "Root": {"frames": 2, "stops": [2], "placements": [{"symbol": "Film", "name": "film"}]}
    )"),
                                r);
    Clip& root = h.start();
    h.frames(1);
    log.clear();

    h.frames(1);
    EXPECT_EQ(root.child("film")->current_frame(), 4);
    // The film goes straight to 4: no "film:2" from its own step, and no further step to 5 until
    // the next displayed frame.
    EXPECT_THAT(log, ElementsAre("Root:2 in stage", "film:4 in Root"));
    h.frames(1);
    EXPECT_EQ(root.child("film")->current_frame(), 5);
}

TEST(Timeline, ScriptsOfNewChildrenThatTheMoveDiscardedAgainDoNotRun) {
    Log log;
    auto r = nested_registry(log);
    // Entering frame 2 makes both "first" and "second", and the script of "first" then sends Root
    // on to frame 3 while the move to 2 is still under way.
    record(r, log, "Jumper", 1, {{1, [](Clip& c) { c.parent()->stop_at(3); }}});
    auto h = Harness::from_json(book(R"(
        "Leaf": {"placements": [{"kind": "rect", "w": 10, "h": 10, "fill": "#000000"}]},
        "A": {"placements": [{"symbol": "Leaf", "name": "a1"}, {"symbol": "Leaf", "name": "a2"}]},
        "Jumper": {},
        "Root": {"frames": 3, "stops": [1], "placements": [
            {"symbol": "Jumper", "name": "first", "frames": [2, 3]},
            {"symbol": "A", "name": "second", "frames": [2, 2]}]}
    )"),
                                r);
    Clip& root = h.start();
    log.clear();

    root.stop_at(2);
    EXPECT_EQ(root.current_frame(), 3);
    EXPECT_EQ(root.child("second"), nullptr);
    // "second" belongs to frame 2 alone and is gone before its turn, so neither it nor its leaves
    // log. Root's script for frame 2 is skipped as well, as the clip is no longer there.
    EXPECT_THAT(log, ElementsAre("first:1 in Root", "Root:3 in stage"));
}

TEST(Timeline, AFrameScriptMayRemoveItsOwnClip) {
    Log log;
    Registry r;
    // Two films run this script in the same displayed frame, so one leaves Root's child list while
    // the other is still to be handled.
    record(r, log, "Film", 3, {{2, [](Clip& c) { c.parent()->remove_child(c); }}});
    auto h = Harness::from_json(book(R"(
        "Film": {"frames": 3},
        "Root": {"placements": [{"symbol": "Film", "name": "film"}, {"symbol": "Film", "name": "film2"}]}
    )"),
                                r);
    Clip& root = h.start();
    std::weak_ptr<Clip> film = root.child("film")->handle();
    h.frames(3);
    EXPECT_TRUE(film.expired());
    EXPECT_EQ(root.num_children(), 0u);
}

TEST(Timeline, AClipRemovedByCodeAndAddedAgainKeepsWorking) {
    Log log;
    Registry r;
    record(r, log, "Film", 3);
    auto h = Harness::from_json(book(R"(
        "Film": {"frames": 3, "placements": [{"kind": "rect", "w": 50, "h": 50, "fill": "#000000"}]},
        "Root": {"placements": [{"symbol": "Film", "name": "film"}]}
    )"),
                                r);
    Clip& root = h.start();
    h.frames(2);
    auto film = root.child("film")->handle();
    int clicks = 0;
    film->on(EventType::Click, *film, "count", [&](PointerEvent&) { ++clicks; });
    root.remove_child(*film);
    h.frames(2);  // flushed while off the stage: only the test holds it now
    log.clear();

    root.add_child(film);
    h.frames(1);
    // The film was removed on frame 2 and goes on with 3 in its first frame back. Off the stage
    // its timeline stood still, and being added again does not count as being new.
    EXPECT_THAT(log, ElementsAre("film:3 in Root"));
    // The point lies inside the 50 by 50 rectangle, and the handler set before the removal still
    // has to be called.
    h.click_at({25, 25});
    EXPECT_EQ(clicks, 1);
}

namespace {
// Takes its companion off the stage when it goes, as a popup does with its overlay.
class WithCompanion : public Clip {
public:
    std::weak_ptr<Clip> companion;
    ~WithCompanion() override {
        // The companion may be destroyed or off the stage by now, so both are checked before it is
        // removed.
        if (auto c = companion.lock())
            if (c->parent()) c->parent()->remove_child(*c);
    }
};
}  // namespace

TEST(Timeline, AClipWhoseDestructorRemovesAnotherIsFlushedSafely) {
    auto h = Harness::from_json(book(R"("Root": {})"));
    Clip& root = h.start();
    std::vector<std::weak_ptr<Clip>> all;
    auto last = h.stage().make_empty();
    root.add_child(last);
    all.push_back(last);
    last.reset();
    for (int i = 0; i < 40; ++i) {  // a chain: each one's going takes the next one along
        auto c = std::make_shared<WithCompanion>();
        // Each clip points at the one added before it, so removing the last sets off 40 further
        // removals, one from each destructor.
        c->companion = all.back();
        root.add_child(c);
        all.push_back(c);
    }
    root.remove_child(*all.back().lock());
    // The destructors remove more clips while the flush is running, and this one frame has to take
    // in the whole chain of 41.
    h.frames(1);
    for (const auto& w : all) EXPECT_TRUE(w.expired());
    EXPECT_EQ(root.num_children(), 0u);

    // Likewise when the stage itself goes while such a clip waits for the flush.
    auto a = std::make_shared<WithCompanion>();
    auto b = h.stage().make_empty();
    a->companion = b;
    root.add_child(b);
    root.add_child(a);
    root.remove_child(*a);
    // With the test's pointers gone, the stage is the last to hold the removed clip. Its
    // destructor then runs while h is torn down at the end of the test, which must finish without
    // a crash.
    a.reset();
    b.reset();
}
