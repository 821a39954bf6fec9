// The auto-return clips on a small fixture: each stands alone on a plain root, sent to
// its frames by hand as a read button's mark would send it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pages/AutoReturnClip.h"
#include "platform/Harness.h"
#include "platform/Registry.h"

namespace {

using book::AutoReturnClip;

// Three of the auto-return symbols, set side by side. Each stops on both its frames, so only the
// class's own timer can bring it back from frame 2. The third also has a child from the content,
// which must survive the count.
constexpr const char* kFixture = R"({
  "stage": {"width": 400, "height": 300, "fps": 30, "root": "Root"},
  "symbols": {
    "Root": {"placements": [
      {"symbol": "Symbol52_13", "name": "a", "x": 10, "y": 10},
      {"symbol": "Symbol2_unit5_18", "name": "b", "x": 60, "y": 10},
      {"symbol": "Symbol27_286", "name": "c", "x": 110, "y": 10}
    ]},
    "Lamp": {"placements": [{"kind": "rect", "w": 10, "h": 10, "fill": "#000000"}]},
    "Symbol52_13": {"frames": 2, "stops": [1, 2], "placements": [{"kind": "rect", "w": 40, "h": 40, "fill": "#cccccc"}]},
    "Symbol2_unit5_18": {"frames": 2, "stops": [1, 2], "placements": [{"kind": "rect", "w": 40, "h": 40, "fill": "#cccccc"}]},
    "Symbol27_286": {"frames": 2, "stops": [1, 2], "placements": [
      {"kind": "rect", "w": 40, "h": 40, "fill": "#cccccc"},
      {"symbol": "Lamp", "name": "read6", "x": 5, "y": 5}
    ]}
  }
})";

platform::Registry registry() {
    platform::Registry r;
    AutoReturnClip::bind_all(r);
    return r;
}

class AutoReturn : public ::testing::Test {
protected:
    platform::Harness h = platform::Harness::from_json(kFixture, registry());
    void SetUp() override {
        h.start();
        h.frames(1);
    }
    // The cast gives null both for a missing clip and for one of another class, so either throws
    // here instead of failing later on a null pointer.
    AutoReturnClip& clip(const std::string& name) {
        auto* c = dynamic_cast<AutoReturnClip*>(h.find("root/" + name));
        if (!c) throw std::runtime_error("no auto-return clip " + name);
        return *c;
    }
    // Idle: frame 1, stopped, and no timer of the clip's counting any more.
    static void expect_idle(const AutoReturnClip& c) {
        EXPECT_EQ(c.current_frame(), 1);
        EXPECT_FALSE(c.playing());
        // The timer is made on the first entry to frame 2, so before that there is none to check.
        if (c.everySecond) {
            EXPECT_FALSE(c.everySecond->running());
            EXPECT_FALSE(c.everySecond->has_tick());
        }
    }
};

TEST_F(AutoReturn, EachClassShowsFrameTwoForItsSecondsThenRests) {
    const struct {
        const char* name;
        int seconds;
    } cases[] = {{"a", 2}, {"b", 8}, {"c", 2}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        AutoReturnClip& c = clip(k.name);
        EXPECT_EQ(c.returnSeconds, k.seconds);
        expect_idle(c);
        EXPECT_EQ(c.everySecond, nullptr) << "no timer before the first entry to frame 2";

        c.stop_at(2);
        ASSERT_NE(c.everySecond, nullptr);
        EXPECT_TRUE(c.everySecond->running());
        // Stops 20 ms before the last tick. For the 2 s clip that is 1980 ms, with one tick
        // counted; 40 ms more pass 2000 ms, the second tick comes and the clip goes back to frame
        // 1.
        h.wait_ms(k.seconds * 1000 - 20);
        EXPECT_EQ(c.current_frame(), 2);
        EXPECT_EQ(c.seconds, k.seconds - 1);
        h.wait_ms(40);
        expect_idle(c);
        EXPECT_EQ(c.seconds, k.seconds);
        // A negative time means that the stage has no timer waiting. This covers timers the clip
        // itself might have lost track of.
        EXPECT_LT(h.stage().next_timer_due(), 0) << "no timer left running";
        h.wait_ms(10000);
        expect_idle(c);
        EXPECT_EQ(c.seconds, k.seconds);
    }
    // The child read6 is the content's own: the clip leaves it as it was made.
    EXPECT_NE(h.find("root/c/read6"), nullptr);
}

TEST_F(AutoReturn, SentBackEarlyItStaysIdle) {
    AutoReturnClip& c = clip("a");
    c.stop_at(2);
    // Just past the first tick, so the count stands at 1 when the clip is sent back. It keeps that
    // value while idle, which is how a late tick would show.
    h.wait_ms(1010);
    EXPECT_EQ(c.seconds, 1);
    c.stop_at(1);
    expect_idle(c);
    h.wait_ms(5000);
    expect_idle(c);
    EXPECT_EQ(c.seconds, 1) << "no tick after the count ended";
}

TEST_F(AutoReturn, EveryEntryToFrameTwoCountsAfresh) {
    AutoReturnClip& c = clip("a");
    c.stop_at(2);
    // No tick has come yet. The second count starts at 500 ms, so it must end at 2500 ms.
    h.wait_ms(500);
    c.stop_at(1);
    c.stop_at(2);
    // The first count would have ended 1.5 s from here; a second timer beside the new
    // one would have ended it even sooner.
    h.wait_ms(1980);
    EXPECT_EQ(c.current_frame(), 2);
    // One tick of the new count, at 1500 ms on the test's clock. Ticks from both counts would have
    // made it more.
    EXPECT_EQ(c.seconds, 1);
    h.wait_ms(40);
    expect_idle(c);
}

TEST_F(AutoReturn, SendingItToFrameTwoAgainLeavesTheCountRunning) {
    AutoReturnClip& c = clip("a");
    c.stop_at(2);
    // Kept to compare by identity: a new timer in its place would be a different object.
    const auto timer = c.everySecond;
    h.wait_ms(1500);
    c.stop_at(2);  // already there: nothing runs
    EXPECT_EQ(c.everySecond, timer);
    // 1500 and 520 ms make 2020 ms since the first entry, just past the clip's 2 s. Had the second
    // stop_at restarted the count, the clip would still be on frame 2.
    h.wait_ms(520);
    expect_idle(c);
}

TEST_F(AutoReturn, AClipThatLeavesTheScreenWhileCountingIsGoneQuietly) {
    // A weak handle, so that the test does not itself keep the clip alive. The block below ends
    // the use of the reference, which dangles once the clip is removed.
    std::weak_ptr<platform::Clip> gone;
    {
        AutoReturnClip& c = clip("b");
        c.stop_at(2);
        h.wait_ms(1500);
        gone = c.handle();
        h.root_screen()->remove_child(c);
    }
    // The 8 s clip had 6.5 s left, so this wait goes well past the moment when its count would
    // have ended.
    h.wait_ms(10000);
    EXPECT_TRUE(gone.expired());
    EXPECT_LT(h.stage().next_timer_due(), 0);
    EXPECT_EQ(clip("a").current_frame(), 1);
}

}  // namespace
