/*
 * Drives the stage's clock and checks what a displayed frame does to timers, tweens and per-frame
 * callbacks, and when the stage counts as animating or needs drawing. The TimeTest fixture starts
 * a harness whose frames last 100 ms. Tests step it with frames, or give the stage an absolute
 * time with advance, so the expected ticks and values follow from simple arithmetic. Callbacks
 * write names into a shared log whose order is then compared. Where a clip has to be destroyed,
 * the test first lets go of its own shared pointer to it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Fixture.h"

using namespace platform;
using namespace platform_test;
using ::testing::ElementsAre;

namespace {

const std::string kBoxes = book(R"(
    "Box": {"placements": [{"kind": "rect", "w": 10, "h": 10, "fill": "#000000"}]},
    "Film": {"frames": 3},
    "Root": {}
)");

// A clip that holds its own timer, as the book's classes do.
class Ticker : public Clip {
public:
    std::shared_ptr<Timer> timer;
};

struct TimeTest : ::testing::Test {
    // The order of these members matters: root comes from starting h, and stage is taken from h
    // after that start.
    Harness h = Harness::from_json(kBoxes);
    Clip& root = h.start();
    Stage& stage = h.stage();
    Log log;

    // Makes and starts a timer that logs its name at each tick. The caller gets the timer back to
    // hold it, stop it or read its tick count.
    std::shared_ptr<Timer> logging_timer(const Clip& owner, double ms, const std::string& name) {
        auto t = stage.make_timer(owner, ms);
        t->set_tick("log", [this, name] { log.push_back(name); });
        t->start();
        return t;
    }
};

}  // namespace

TEST_F(TimeTest, TimersFireInDueOrderAndAStoppedTimerDoesNotTick) {
    auto a = logging_timer(root, 30, "a");
    auto b = logging_timer(root, 40, "b");
    // This timer is never started, so it must stay silent although its 10 ms period would fit ten
    // times into the first frame.
    auto idle = stage.make_timer(root, 10);
    idle->set_tick("log", [this] { log.push_back("idle"); });

    h.frames(1);  // 100 ms: a at 30, 60, 90; b at 40, 80
    EXPECT_THAT(log, ElementsAre("a", "b", "a", "b", "a"));
    // Both timers are due next at 120: a at 90 + 30 and b at 80 + 40.
    EXPECT_DOUBLE_EQ(stage.next_timer_due(), 120);

    log.clear();
    b->stop();
    h.frames(1);
    EXPECT_THAT(log, ElementsAre("a", "a", "a"));
    EXPECT_EQ(b->ticks(), 2);
    EXPECT_EQ(idle->ticks(), 0);

    a->stop();
    // A negative due time means that no timer is running.
    EXPECT_LT(stage.next_timer_due(), 0);
    b->start();  // from now: the first tick one period later
    EXPECT_DOUBLE_EQ(stage.next_timer_due(), 240);
}

TEST_F(TimeTest, ATimerFarBehindCatchesUpByAtMostOneSecondOfTicks) {
    auto t = logging_timer(root, 100, "t");
    // One jump makes 100 ticks due, but only one second's worth, 1000 / 100 = 10, is run. The
    // other 90 are dropped and not made up later.
    stage.advance(10'000);
    EXPECT_EQ(t->ticks(), 10);
    stage.advance(10'050);
    EXPECT_EQ(t->ticks(), 10) << "the phase is kept: next tick at 10 100";
    stage.advance(10'100);
    EXPECT_EQ(t->ticks(), 11);
}

TEST_F(TimeTest, ATimerOfADestroyedOwnerStops) {
    auto owner = stage.make_empty();
    root.add_child(owner);
    auto t = logging_timer(*owner, 50, "t");
    h.frames(1);
    EXPECT_EQ(t->ticks(), 2);

    root.remove_child(*owner);
    h.frames(1);
    EXPECT_EQ(t->ticks(), 4) << "a removed clip lives on until the flush and may be added again";
    // This was the last shared pointer to the removed clip, so the owner is destroyed here. The
    // timer itself is still held by t, yet it must stop.
    owner.reset();
    h.frames(3);
    EXPECT_EQ(t->ticks(), 4);
    EXPECT_LT(stage.next_timer_due(), 0);
}

TEST_F(TimeTest, ATickMayRemoveAndDestroyItsOwnerAndItsTimer) {
    auto ticker = std::make_shared<Ticker>();
    // The callback keeps a raw pointer, so that it does not hold alive the owner whose destruction
    // is being tested.
    Clip* raw = ticker.get();
    root.add_child(ticker);
    ticker->timer = stage.make_timer(*ticker, 30);
    ticker->timer->set_tick("close", [this, raw] {
        log.push_back("tick");
        // This lets go of the timer whose callback is running, and the next line still reads this
        // and raw from that callback's captures. The callable therefore has to live until the tick
        // returns.
        static_cast<Ticker*>(raw)->timer.reset();
        root.remove_child(*raw);
    });
    ticker->timer->start();
    std::weak_ptr<Clip> gone = ticker;
    ticker.reset();
    h.frames(3);
    EXPECT_TRUE(gone.expired());
    // A 30 ms timer would tick at 30, 60 and 90 within the first frame; after the first tick
    // destroyed it, the other two must not come.
    EXPECT_THAT(log, ElementsAre("tick"));
}

TEST_F(TimeTest, APerFrameCallbackSwitchedOnTwiceRunsOncePerFrameUntilItsOwnerIsGone) {
    auto owner = stage.make_empty();
    root.add_child(owner);
    int runs = 0;
    stage.set_every_frame(*owner, "count", [&] { ++runs; });
    // The owner and name are already in use, so the first callback stays. Had this one replaced
    // it, runs would be 300 after three frames.
    stage.set_every_frame(*owner, "count", [&] { runs += 100; });
    EXPECT_TRUE(stage.animating());
    h.frames(3);
    EXPECT_EQ(runs, 3);

    stage.clear_every_frame(*owner, "count");
    h.frames(1);
    EXPECT_EQ(runs, 3);

    // A callback that removes its own owner: it finishes, and never runs again.
    Clip* raw = owner.get();
    stage.set_every_frame(*owner, "close", [&, raw] {
        ++runs;
        root.remove_child(*raw);
    });
    std::weak_ptr<Clip> gone = owner;
    owner.reset();
    h.frames(3);
    EXPECT_EQ(runs, 4);
    EXPECT_TRUE(gone.expired());
    EXPECT_FALSE(stage.animating());
}

TEST_F(TimeTest, ADisplayedFrameMovesTimelinesThenRunsPerFrameCallbacksThenDueTimers) {
    Registry r;
    record(r, log, "Film", 3);
    auto h2 = Harness::from_json(kBoxes, r);
    Clip& root2 = h2.start();
    auto f = h2.stage().make("Film");
    root2.add_child(f);
    // Uses up the one displayed frame for which a new clip stays on frame 1, so that the next
    // frame moves Film to frame 2.
    h2.frames(1);
    log.clear();
    h2.stage().set_every_frame(root2, "log", [this] { log.push_back("every"); });
    // Made at 100 ms, it is due at 150 and 200. Both ticks fall in the next displayed frame and
    // come after "every", whatever their due times.
    auto t = h2.stage().make_timer(root2, 50);
    t->set_tick("log", [this] { log.push_back("tick"); });
    t->start();
    h2.frames(1);
    EXPECT_THAT(log, ElementsAre("Film:2 in Root", "every", "tick", "tick"));
}

TEST_F(TimeTest, ANewTweenReplacesTheRunningOneFromTheValueReachedAndEndsExactly) {
    auto box = stage.make("Box");
    root.add_child(box);
    stage.tween(*box, TweenProperty::ScaleX, 2, 1.0, "linear");
    stage.tween(*box, TweenProperty::Alpha, 0.5, 1.0, "linear");
    h.frames(5);
    EXPECT_DOUBLE_EQ(box->scale_x(), 1.5);
    EXPECT_DOUBLE_EQ(box->alpha(), 0.75);

    // The new tween starts from 1.5, where the old one had got to. Half a second later it is half
    // way from 1.5 to 0, at 0.75, while the alpha tween, untouched, has reached its end.
    stage.tween(*box, TweenProperty::ScaleX, 0, 1.0, "linear");
    EXPECT_EQ(stage.tween_count(), 2u) << "the alpha tween is another property";
    h.frames(5);
    EXPECT_DOUBLE_EQ(box->scale_x(), 0.75);
    EXPECT_EQ(box->alpha(), 0.5);
    h.frames(5);
    EXPECT_EQ(box->scale_x(), 0.0);
    EXPECT_EQ(stage.tween_count(), 0u);

    // Whatever the curve, the last step lands on the end value itself.
    for (const char* easing : {"EaseOutElastic", "easeIN", "linear"}) {
        stage.tween(*box, TweenProperty::ScaleY, 1.7, 0.35, easing);
        // Four frames make 400 ms and overshoot the 350 ms tween, so its last step falls past the
        // end and must be held to 1.7.
        h.frames(4);
        EXPECT_EQ(box->scale_y(), 1.7) << easing;
        // Back to 1, so that the next easing has a distance to cover and cannot pass by standing
        // still.
        box->set_scale_y(1);
    }
    EXPECT_FALSE(stage.animating());
}

TEST(TweenClock, ATweenEndsOnItsValueWhenTheFrameClockLandsAHairShort) {
    // At 30 frames a second thirty steps of 33.33 ms sum to a little under one second.
    auto h = Harness::from_json(
        R"({"stage": {"width": 100, "height": 100, "fps": 30, "root": "Root"},
            "symbols": {"Root": {"placements": [{"kind": "rect", "w": 10, "h": 10, "fill": "#000000"}]}}})");
    Clip& root = h.start();
    for (int start = 0; start < 30; ++start) {
        // The targets alternate between 1.1 and 1.0, so each tween ends away from where it began.
        h.stage().tween(root, TweenProperty::ScaleX, start % 2 ? 1.0 : 1.1, 1.0, "easeoutelastic");
        h.frames(30);
        EXPECT_EQ(root.scale_x(), start % 2 ? 1.0 : 1.1) << "started after " << start << " frames";
        EXPECT_EQ(h.stage().tween_count(), 0u);
        // One extra frame makes a round 31 frames long. The next tween then starts at another
        // clock value, where the steps may round differently.
        h.frames(1);
    }
}

TEST_F(TimeTest, ATweenWhoseTargetIsGoneIsDropped) {
    auto box = stage.make("Box");
    root.add_child(box);
    stage.tween(*box, TweenProperty::Alpha, 0, 1.0, "easein");
    h.frames(2);
    root.remove_child(*box);
    // The tween must not keep its target alive: once the test's pointer is gone, the flush can
    // destroy the box.
    box.reset();
    h.frames(2);
    EXPECT_EQ(stage.tween_count(), 0u);
}

TEST_F(TimeTest, APlayingClipKeepsTheStageAnimatingEvenWhenHidden) {
    // Root has a single frame, so it gives the stage nothing to animate.
    EXPECT_FALSE(stage.animating());
    auto film = stage.make("Film");
    root.add_child(film);
    EXPECT_TRUE(stage.animating());
    film->set_visible(false);
    EXPECT_TRUE(stage.animating()) << "its scripts still run every frame";
    h.frames(2);
    EXPECT_EQ(film->current_frame(), 2);
    film->stop();
    EXPECT_FALSE(stage.animating());
}

namespace {

// Counts the renders it is asked for.
struct CountingRenderer : Renderer {
    int renders = 0;
    void render(const Stage&) override { ++renders; }
};

}  // namespace

TEST_F(TimeTest, WhatAnInputStartsAfterAStillSpellStartsFromTheClockBroughtToNow) {
    auto box = stage.make("Box");
    root.add_child(box);
    auto running = stage.make("Box");
    root.add_child(running);
    stage.advance(1000);
    stage.tween(*running, TweenProperty::Alpha, 0, 4.0, "linear");  // 1000 to 5000

    // Four still seconds, then an input: the clock comes to now before it is dispatched.
    stage.set_clock(5000 - 1000);
    stage.set_clock(3000);  // never back
    EXPECT_EQ(stage.now_ms(), 4000);
    stage.tween(*box, TweenProperty::ScaleX, 2, 1.0, "linear");
    auto t = logging_timer(root, 1000, "tick");
    EXPECT_DOUBLE_EQ(stage.next_timer_due(), 5000) << "one period after the input";

    stage.advance(4500);
    EXPECT_DOUBLE_EQ(box->scale_x(), 1.5) << "half way, not at its end";
    // The running tween began at 1000, so at 4500 it has used 3.5 of its 4 seconds and alpha
    // stands at 0.125.
    EXPECT_DOUBLE_EQ(running->alpha(), 1 - 3.5 / 4) << "what ran already goes on without a jump";
    EXPECT_TRUE(log.empty());
    stage.advance(5000);
    EXPECT_THAT(log, ElementsAre("tick"));
}

TEST_F(TimeTest, AFrameIsDrawnOnlyWhenSomethingDrawnChangedWhenAskedSo) {
    CountingRenderer r;
    stage.set_renderer(&r);
    auto box = stage.make("Box");
    root.add_child(box);
    // Declared outside the table, so that the timer made by one case is still held during the
    // later ones.
    std::shared_ptr<Timer> ticking;
    struct Case {
        const char* what;
        std::function<void()> act;
        bool drawn;
    };
    // The cases run in order on one stage, and each builds on what the earlier ones left behind.
    const Case cases[] = {
        {"the first frame of a new clip", [] {}, true},
        {"nothing", [] {}, false},
        {"a move", [&] { box->set_position(5, 5); }, true},
        {"a timer that changes nothing", [&] { ticking = logging_timer(root, 1, "t"); }, false},
        {"a timer that changed nothing, then a hidden clip", [&] { box->set_visible(false); }, true},
    };
    double now = 0;
    for (const auto& c : cases) {
        c.act();
        const int before = r.renders;
        EXPECT_EQ(stage.advance(now += 100, Stage::Draw::IfChanged), c.drawn) << c.what;
        EXPECT_EQ(r.renders - before, c.drawn ? 1 : 0) << c.what;
    }
    EXPECT_TRUE(stage.advance(now += 100)) << "always draws unless told otherwise";
    // The timer starts at 300 ms and the clock ends at 600, which at 1 ms a tick gives 300
    // entries.
    EXPECT_EQ(log.size(), 300u) << "the timer ticked on every frame, drawn or not";
}

TEST_F(TimeTest, APerFrameCallbackThatChangesNothingLetsTheScreenGoStillUntilSomethingChanges) {
    auto box = stage.make("Box");
    root.add_child(box);
    h.frames(1);
    // It follows what is on screen, as a line that joins a clip to a point does.
    double shown_x = 0;
    int runs = 0;
    stage.set_every_frame(*box, "follow", [&] {
        ++runs;
        if (box->x() != shown_x) {
            shown_x = box->x();
            // Only a local variable has changed, so the callback itself must tell the stage that
            // there is something new to draw.
            stage.mark_dirty();
        }
    });
    EXPECT_TRUE(stage.animating()) << "switched on, not yet run";
    h.frames(1);
    EXPECT_FALSE(stage.animating()) << "it ran and changed nothing";

    box->set_position(30, 0);  // an input moves the clip
    EXPECT_TRUE(stage.animating());
    h.frames(1);
    EXPECT_EQ(shown_x, 30);
    EXPECT_TRUE(stage.animating()) << "its own change is not yet known to be the last";
    h.frames(1);
    EXPECT_FALSE(stage.animating());

    stage.set_every_frame(*box, "other", [] {});
    EXPECT_TRUE(stage.animating()) << "a new callback has not run yet";
    h.frames(1);
    EXPECT_FALSE(stage.animating());
    EXPECT_EQ(runs, 4) << "the harness runs it on every frame all the same";

    // Switched on by a timer after this frame's callbacks ran, in a frame that changed
    // nothing: it has not run, so the frame says nothing of it.
    auto t = stage.make_timer(*box, 50);
    // The 50 ms timer ticks twice in this frame; the second tick names a callback that is already
    // on and adds nothing.
    t->set_tick("switch", [&] { stage.set_every_frame(*box, "late", [] {}); });
    t->start();
    h.frames(1);
    EXPECT_TRUE(stage.animating());
    t->stop();
    h.frames(1);
    EXPECT_FALSE(stage.animating());
}
