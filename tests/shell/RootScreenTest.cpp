/*
 * Drives the intro and the exit confirmation that can be opened over it, checking clips, sounds
 * and window requests. heard() gives the sound lines alone, while take_trace() also has the
 * window's, in the order they came; both hand over what came since they were last called. The
 * hover on these controls is the plain kind, which pops without cutting other sounds. Several
 * tests repeat a path to see that a second visit adds no handler and leaves nothing behind.
 */
#include "BookFixture.h"

namespace {

using Lines = std::vector<std::string>;
const std::string kPlay = "root/korbeni1MU43_1/play_btn";
const std::string kExit = "root/exit_btn";
const std::string kPop = "AllUn/effect/pop.mp3";

using RootScreenTest = BookFixture;

TEST_F(RootScreenTest, StartsFullScreenOnThePlayingIntro) {
    EXPECT_EQ(h.take_trace(), (Lines{"window fullscreen", "window focusrect off", "open " + kPop}));
    EXPECT_EQ(h.root_screen()->current_frame(), 1);
    EXPECT_FALSE(h.root_screen()->playing());
    // The intro plays by itself while the root stands still: after n steps from the start it is on
    // frame n, here 100.
    h.frames(100);
    EXPECT_EQ(at("root/korbeni1MU43_1").current_frame(), 100);
}

TEST_F(RootScreenTest, PlayButtonIsInertUntilTheIntroEnds) {
    // One frame short of 185, the last, from which the button works.
    h.frames(184);
    ASSERT_EQ(at("root/korbeni1MU43_1").current_frame(), 184);
    heard();
    ASSERT_TRUE(h.click(kPlay));
    EXPECT_EQ(heard(), Lines{}) << "no pop before the end of the intro";
    EXPECT_EQ(h.stage().tween_count(), 0u) << "no swelling either";
    EXPECT_EQ(h.root_screen()->current_frame(), 1);

    h.frames(1);  // the intro reaches its last frame under the pointer
    platform::Clip& intro = at("root/korbeni1MU43_1");
    EXPECT_EQ(intro.current_frame(), 185);
    // The pop is opened but not played: the pointer was already on the button and did not enter it
    // anew, which is why it is moved away and back below.
    EXPECT_EQ(heard(), Lines{"open " + kPop});
    h.frames(10);
    EXPECT_EQ(intro.current_frame(), 185) << "the intro rests on its last frame";

    pointer_away();
    ASSERT_TRUE(h.move_to(kPlay));
    EXPECT_EQ(heard(), Lines{"play " + kPop + " ch1"});
    h.wait_ms(1100);
    EXPECT_NEAR(at(kPlay).scale_x(), 1.1, 1e-9);
    ASSERT_TRUE(h.click(kPlay));
    EXPECT_EQ(h.root_screen()->current_frame(), 2);
    EXPECT_FALSE(h.root_screen()->playing());
    EXPECT_NE(h.find(kMenu), nullptr);
    EXPECT_EQ(h.find("root/korbeni1MU43_1"), nullptr);
    EXPECT_EQ(heard(), (Lines{"open " + kPop})) << "the menu opens its own pop; nothing stops or plays";
}

TEST_F(RootScreenTest, PlainHoverPopsOverlapAndSwell) {
    heard();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(h.move_to(kExit));
        pointer_away();
    }
    // No stopall between the pops and a channel for each, so a quick second hover does not cut the
    // first.
    EXPECT_EQ(heard(), (Lines{"play " + kPop + " ch1", "play " + kPop + " ch2", "play " + kPop + " ch3"}));
    ASSERT_TRUE(h.move_to(kExit));
    h.wait_ms(1100);
    EXPECT_NEAR(at(kExit).scale_x(), 1.1, 1e-9);
    EXPECT_NEAR(at(kExit).scale_y(), 1.1, 1e-9);
    pointer_away();
    h.wait_ms(600);
    EXPECT_NEAR(at(kExit).scale_x(), 1.0, 1e-9);
}

TEST_F(RootScreenTest, ConfirmationOpensAndClosesAgainWithOneHandlerPerEvent) {
    // A sound playing when the confirmation opens plays on: nothing stops it.
    h.sound().clear();
    // The second round would show handlers added twice: the counts must still be 1.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(h.click(kExit));
        platform::Clip& confirm = at("root/Exit_mov");
        EXPECT_EQ(h.root_screen()->child_index(confirm), h.root_screen()->num_children() - 1) << "on top";
        EXPECT_EQ(at("root/Exit_mov/no_mc").handler_count(platform::EventType::Click), 1u);
        EXPECT_EQ(at("root/Exit_mov/yes_mc").handler_count(platform::EventType::Click), 1u);
        EXPECT_EQ(at("root/Exit_mov/no_mc").handler_count(platform::EventType::RollOver), 1u);
        EXPECT_TRUE(at("root/Exit_mov/yes_mc").hand_cursor());
        // While it is open, the controls beneath cannot be reached.
        EXPECT_EQ(reached(kExit), &confirm);
        ASSERT_TRUE(h.click("root/Exit_mov/no_mc"));
        EXPECT_EQ(h.find("root/Exit_mov"), nullptr);
    }
    EXPECT_EQ(reached(kExit), &at(kExit)) << "the screen beneath works as before";
    EXPECT_EQ(at(kExit).handler_count(platform::EventType::Click), 1u);
    // Every line must be a pop being played, so a stop, a stopall or an opened file fails the test
    // as well.
    for (const auto& line : h.sound().log()) EXPECT_EQ(line.rfind("play " + kPop, 0), 0u) << line;
    EXPECT_FALSE(h.window().quit_requested());
}

// "No" is clicked under the pointer, so it never gets its roll-out: shown again, the
// confirmation must still open with both controls at rest, as it did the first time,
// whether the swell had ended or was still under way when "No" was clicked.
TEST_F(RootScreenTest, ShownAgainTheConfirmationOpensWithItsControlsAtRest) {
    const std::string no = "root/Exit_mov/no_mc", yes = "root/Exit_mov/yes_mc";
    // After 1100 ms the swell has reached 1.1; after 150 ms it is still running when the click
    // removes the confirmation.
    for (const double hover_ms : {1100.0, 150.0}) {
        SCOPED_TRACE(hover_ms);
        ASSERT_TRUE(h.click(kExit));
        const platform::Rect no_at_rest = at(no).stage_bounds(), yes_at_rest = at(yes).stage_bounds();
        ASSERT_TRUE(h.move_to(no));
        h.wait_ms(hover_ms);
        EXPECT_GT(at(no).scale_x(), 1.0) << "it swells under the pointer";
        ASSERT_TRUE(h.click(no));
        ASSERT_EQ(h.find("root/Exit_mov"), nullptr);
        pointer_away();
        // Gives a swell left running on the hidden button time to move on, which would show in the
        // sizes checked after reopening.
        h.wait_ms(1100);
        ASSERT_TRUE(h.click(kExit));
        // Checked on opening and again one frame later, so a size that changes only on the next
        // frame is noticed too. The scales must equal 1.0 exactly, with no tolerance for a swell
        // that almost went back.
        for (int frame = 0; frame < 2; ++frame) {
            EXPECT_EQ(at(no).scale_x(), 1.0);
            EXPECT_EQ(at(no).scale_y(), 1.0);
            EXPECT_EQ(at(yes).scale_x(), 1.0);
            const platform::Rect b = at(no).stage_bounds();
            EXPECT_EQ(b.w, no_at_rest.w);
            EXPECT_EQ(b.x, no_at_rest.x);
            EXPECT_EQ(at(yes).stage_bounds().w, yes_at_rest.w);
            h.frames(1);
        }
        // The hover works on as before.
        heard();
        ASSERT_TRUE(h.move_to(no));
        EXPECT_EQ(heard().size(), 1u) << "its pop";
        h.wait_ms(1100);
        EXPECT_NEAR(at(no).scale_x(), 1.1, 1e-9);
        pointer_away();
        h.wait_ms(600);
        ASSERT_TRUE(h.click(no));
    }
}

TEST_F(RootScreenTest, YesQuitsOnceWhateverPlays) {
    to_menu();
    ASSERT_TRUE(h.press(std::string(kMenu) + "/btn0"));
    h.release();
    ASSERT_TRUE(h.click(kExit));
    ASSERT_TRUE(h.click("root/Exit_mov/no_mc"));
    // Opened a second time before Yes, so that a handler added twice would ask to quit twice.
    ASSERT_TRUE(h.click(kExit));
    h.take_trace();
    ASSERT_TRUE(h.click("root/Exit_mov/yes_mc"));
    const Lines trace = h.take_trace();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "window quit"), 1);
    EXPECT_FALSE(has(trace, "stopall"));
}

TEST_F(RootScreenTest, ReturningToTheIntroStartsItOverAndFullScreenAgain) {
    to_menu();
    h.take_trace();
    ASSERT_TRUE(h.move_to(std::string(kMenu) + "/home_btn"));
    // Drops the stopall and pop of the hover, so that the trace below holds only what the click
    // causes.
    h.take_trace();
    ASSERT_TRUE(h.click(std::string(kMenu) + "/home_btn"));
    EXPECT_EQ(h.take_trace(), (Lines{"window fullscreen", "window focusrect off", "open " + kPop}))
        << "the menu's home button stops no sound";
    EXPECT_EQ(h.root_screen()->current_frame(), 1);
    EXPECT_EQ(h.find(kMenu), nullptr);
    EXPECT_EQ(at("root/korbeni1MU43_1").current_frame(), 1);
    EXPECT_EQ(at(kExit).handler_count(platform::EventType::Click), 1u);
    EXPECT_EQ(at(kExit).handler_count(platform::EventType::RollOver), 1u);
    h.frames(10);
    EXPECT_EQ(at("root/korbeni1MU43_1").current_frame(), 10) << "the intro plays again from its start";
    ASSERT_TRUE(h.click(kExit));
    EXPECT_NE(h.find("root/Exit_mov"), nullptr);
}

TEST_F(RootScreenTest, SilentPopLeavesTheHoverWorking) {
    // Set before the intro ends, since that is when the button opens its pop. The play is then
    // logged with none in place of a channel, and the swell and click go on without it.
    h.sound().set_missing(kPop);
    play_intro();
    heard();
    ASSERT_TRUE(h.move_to(kPlay));
    EXPECT_EQ(heard(), Lines{"play " + kPop + " none"});
    h.wait_ms(1100);
    EXPECT_NEAR(at(kPlay).scale_x(), 1.1, 1e-9);
    ASSERT_TRUE(h.click(kPlay));
    EXPECT_EQ(h.root_screen()->current_frame(), 2);
}

}  // namespace
