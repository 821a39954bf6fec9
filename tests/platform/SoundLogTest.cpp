/*
 * Checks the request log that the tests' recording services keep in place of real sound and window
 * output. The first test calls the sound service directly; the others go through a Harness, whose
 * trace merges sound and window requests in the order they were made. Log entries are plain
 * strings, so one comparison covers order, file and channel at once.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "Fixture.h"

using namespace platform;
using namespace platform_test;
using ::testing::ElementsAre;

TEST(SoundLog, EveryRequestIsLoggedInOrderWithItsChannel) {
    RecordingSoundService sound;
    sound.set_missing("sounds/gone.mp3");
    auto pop = sound.open("sounds/pop.mp3");
    auto gone = sound.open("sounds/gone.mp3");
    auto first = sound.play(pop);
    auto again = sound.play(pop);
    EXPECT_EQ(sound.play(gone), std::nullopt) << "a missing file is a silent sound";
    ASSERT_TRUE(first && again);
    EXPECT_NE(*first, *again) << "each play has a channel of its own";
    sound.stop(*first);
    sound.set_no_free_channel(true);
    // With no channel free, play gives nullopt and logs "none", just as it does for the missing
    // file above.
    EXPECT_EQ(sound.play(pop), std::nullopt);
    sound.set_no_free_channel(false);
    sound.stop_all();
    // Playing a null sound leaves no entry: the log ends at "stopall" with eight lines.
    EXPECT_EQ(sound.play(nullptr), std::nullopt);

    EXPECT_THAT(sound.log(), ElementsAre("open sounds/pop.mp3", "open sounds/gone.mp3", "play sounds/pop.mp3 ch1",
                                         "play sounds/pop.mp3 ch2", "play sounds/gone.mp3 none", "stop ch1",
                                         "play sounds/pop.mp3 none", "stopall"));
    // take hands over the entries and empties the log, so it comes after the comparison.
    EXPECT_EQ(sound.take().size(), 8u);
    EXPECT_TRUE(sound.log().empty());
}

TEST(SoundLog, TheHarnessTraceInterleavesSoundAndWindowRequests) {
    Registry r;
    r.bind("Root", [] {
        auto c = std::make_shared<Clip>();
        // The script captures a raw pointer; a shared one stored inside the clip's own script
        // would keep the clip alive for ever.
        Clip* self = c.get();
        c->set_frame_script(1, [self] {
            auto& st = self->stage();
            st.window().set_fullscreen();
            st.window().set_focus_rect(false);
            auto s = st.sound().open("intro.mp3");
            auto ch = st.sound().play(s);
            if (ch) st.sound().stop(*ch);
            st.window().quit();
        });
        return c;
    });
    auto h = Harness::from_json(book(R"("Root": {})"), r);
    h.start();
    EXPECT_THAT(h.trace(), ElementsAre("window fullscreen", "window focusrect off", "open intro.mp3",
                                       "play intro.mp3 ch1", "stop ch1", "window quit"));
    EXPECT_THAT(h.sound().log(), ElementsAre("open intro.mp3", "play intro.mp3 ch1", "stop ch1"));
    EXPECT_TRUE(h.window().quit_requested());
    EXPECT_EQ(h.take_trace().size(), 6u);
    EXPECT_TRUE(h.trace().empty());
}

TEST(SoundLog, AHarnessMayBeMovedAndGoesOnRecording) {
    std::optional<Harness> held;
    held.emplace(Harness::from_json(book(R"(
        "Btn": {"placements": [{"kind": "rect", "w": 20, "h": 20, "fill": "#000000"}]},
        "Root": {"placements": [{"symbol": "Btn", "name": "btn"}]}
    )")));
    Harness h = std::move(*held);
    // The moved-from harness is destroyed before start, so nothing in h may still lean on the old
    // object.
    held.reset();
    h.start();
    Clip* btn = h.find("root/btn");
    ASSERT_NE(btn, nullptr);
    btn->on(EventType::Click, *btn, "play",
            [btn](PointerEvent&) { btn->stage().sound().play(btn->stage().sound().open("click.mp3")); });
    EXPECT_TRUE(h.click("root/btn"));
    h.frames(2);
    EXPECT_THAT(h.trace(), ElementsAre("open click.mp3", "play click.mp3 ch1"));
}
