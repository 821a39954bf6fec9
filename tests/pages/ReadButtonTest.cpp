// The shared read button and read slot on their own, as the listen strips and the
// exercises' question buttons will use them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/ReadButton.h"
#include "common/ReadSlot.h"
#include "pages/PageSounds.h"
#include "platform/Harness.h"

namespace {

using book::ReadButton;
using Log = std::vector<std::string>;

// An owner of its own: a strip of three buttons whose button animates (frames 1 to 4).
const char* kStrip = R"({"stage": {"width": 400, "height": 300, "fps": 30, "root": "Strip"}, "symbols": {
  "Anim": {"frames": 4, "stops": [1, 4], "placements": [{"kind": "rect", "w": 40, "h": 30, "fill": "#cccccc"}]},
  "Strip": {"placements": [
    {"symbol": "Anim", "name": "word0", "x": 10, "y": 10}, {"symbol": "Anim", "name": "word1", "x": 60, "y": 10},
    {"symbol": "Anim", "name": "word12", "x": 110, "y": 10}, {"symbol": "Anim", "name": "wordy", "x": 160, "y": 10}]}}})";

class Strip : public ::testing::Test, protected book::ReadSlot {
protected:
    platform::Harness h{platform::Library::from_json(kStrip, "strip.json"), platform::Registry{}};
    Log steps;

    void SetUp() override {
        h.start();
        h.frames(1);  // on screen, so its clips move on when they play
        empty_read_slot();
        platform::Clip& strip = *h.root_screen();
        for (const char* name : {"word0", "word1", "word12", "wordy"}) {
            platform::Clip& b = *strip.child(name);
            ReadButton::wire(strip, b, platform::EventType::Press, "listen", [this](platform::PointerEvent& e) {
                ReadButton::Steps s;
                s.base = "word";
                s.store = [this](unsigned n, platform::Clip&) { steps.push_back("store " + std::to_string(n)); };
                s.reset = [this] {
                    steps.push_back("reset");
                    ReadButton::reset_row(*h.root_screen(), "word", 2);
                };
                s.mark = ReadButton::Mark::Animate;
                s.play = [this] {
                    steps.push_back("play");
                    play_in_read_slot(h.sound(), [] { return std::string("AllUn/un5/sounds/word.mp3"); });
                };
                ReadButton::act(*e.current_target, s);
            });
        }
        h.take_trace();
    }
    platform::Clip& b(const char* name) { return *h.root_screen()->child(name); }
};

TEST_F(Strip, TheStepsRunInOrderAndTheButtonPlaysOnFromFrame1) {
    h.press("root/word1");
    h.release();
    h.frames(2);
    EXPECT_EQ(b("word1").current_frame(), 3);  // set playing from frame 1, then two frames on
    EXPECT_EQ(steps, (Log{"store 1", "reset", "play"}));
    EXPECT_EQ(h.take_trace(), (Log{"stopall", "open AllUn/un5/sounds/word.mp3", "play AllUn/un5/sounds/word.mp3 ch1"}));

    // The next member: its owner's row goes back to frame 1 before it marks itself.
    steps.clear();
    h.press("root/word0");
    EXPECT_EQ(b("word1").current_frame(), 1);
    EXPECT_FALSE(b("word1").playing());
    EXPECT_EQ(h.take_trace(),
              (Log{"stopall", "stop ch1", "open AllUn/un5/sounds/word.mp3", "play AllUn/un5/sounds/word.mp3 ch2"}));
    // Two digits, and a name with no number after the base: nothing beyond the stop.
    steps.clear();
    h.press("root/word12");
    EXPECT_EQ(steps, (Log{"store 12", "reset", "play"}));
    steps.clear();
    h.take_trace();
    h.press("root/wordy");
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(h.take_trace(), (Log{"stopall"}));
}

TEST_F(Strip, ARequestArrivingInsideAnotherOnlyLowersTheFlag) {
    soundbtns = true;
    play_in_read_slot(h.sound(), [] { return std::string("AllUn/un5/sounds/word.mp3"); });
    EXPECT_FALSE(soundbtns);
    EXPECT_TRUE(h.take_trace().empty());
    EXPECT_EQ(mySound, nullptr);
    EXPECT_FALSE(myChannel.has_value());
}

// The sound list walks the content: a page's parent on each of its frames, and the
// frames on which something places that parent.
TEST(PageSoundsOfContent, FollowTheHoldersAndTheirFrames) {
    const auto lib = platform::Library::from_json(R"({"stage": {"root": "Pager"}, "symbols": {
      "Symbol53copy12_34": {}, "Symbol3copy8_8": {}, "Symbol53copy8_15": {},
      "Holder": {"frames": 2, "stops": [2], "placements": [{"symbol": "Symbol53copy12_34", "frames": [2, 2]}]},
      "Loose": {"placements": [{"symbol": "Symbol53copy8_15"}]},
      "Pager": {"frames": 3, "placements": [{"symbol": "Holder", "frames": 2}, {"symbol": "Symbol3copy8_8", "frames": 3}]}}})",
                                                  "sounds.json");
    std::vector<std::string> got;
    for (const auto& s : book::PageSounds::sounds(lib)) got.push_back(s.path + " | " + s.words);
    std::sort(got.begin(), got.end());
    const std::vector<std::string> expected{
        "AllUn/un9/sounds/par220.mp3 | Unit 9, page 2, view 2, paragraph 0.",
        "AllUn/un9/sounds/read220.mp3 | Unit 9, page 2, view 2, read button 0.",
        "AllUn/un9/sounds/read30.mp3 | Unit 9, view 3, read button 0.",
        "AllUn/un9/sounds/read31.mp3 | Unit 9, view 3, read button 1.",
        "AllUn/un9/sounds/read32.mp3 | Unit 9, view 3, read button 2.",
        "AllUn/un9/sounds/read33.mp3 | Unit 9, view 3, read button 3.",
        "AllUn/un9/sounds/read34.mp3 | Unit 9, view 3, read button 4.",
    };
    // The page that nothing holds on a pager names no file: its grandparent is unknown.
    EXPECT_EQ(got, expected);
}

}  // namespace
