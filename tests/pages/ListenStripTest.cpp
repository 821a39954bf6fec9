// The listen strips where the book shows them, driven through the pointer: the word strip
// on unit 5's page 3, the two habitat strips on unit 7's pages 4 and 5.
#include <map>

#include "PageBook.h"
#include "app/BookSounds.h"
#include "pages/AutoReturnClip.h"
#include "pages/ListenStrip.h"

namespace {

constexpr const char* kWord = "AllUn/un1/sounds/word0.mp3";
constexpr const char* kWhat = "AllUn/un7/sounds/what0.mp3";

class ListenStripOnPager : public PageBook {
protected:
    std::string strip(const std::string& symbol) { return pager + "/" + symbol; }
    book::ListenStrip& strip_clip(const std::string& symbol) {
        auto* s = dynamic_cast<book::ListenStrip*>(&at(strip(symbol)));
        if (!s) throw std::runtime_error(symbol + " is not a strip");
        return *s;
    }
    book::AutoReturnClip& auto_return(const std::string& path) {
        auto* c = dynamic_cast<book::AutoReturnClip*>(&at(path));
        if (!c) throw std::runtime_error(path + " is not an auto-return clip");
        return *c;
    }
    // What the pager's own step onto a narrated frame asks for, and no more: one stop of
    // all sounds, the click, a second stop of all sounds and the frame's narration last.
    static void expect_pager_step(int unit, int frame, const Log& heard) {
        const std::string narration =
            "AllUn/un" + std::to_string(unit) + "/sounds/menu_a" + std::to_string(frame - 1) + ".mp3";
        ASSERT_GE(heard.size(), 4u);
        EXPECT_EQ(heard[0], "stopall");
        EXPECT_NE(heard[1].find("AllUn/effect/button.mp3"), std::string::npos) << heard[1];
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "stopall"), 2);
        EXPECT_EQ(Log(heard.end() - 2, heard.end()), play(narration, channel_of(heard.back())));
        EXPECT_FALSE(mentions(heard, "/word") || mentions(heard, "/what"));
    }
};

TEST_F(ListenStripOnPager, ShowingAStripCutsNothing) {
    const struct {
        int unit, frame;
        const char* strip;
    } cases[] = {{5, 3, "Symbol3copy_2"}, {7, 4, "Symbol_un7_1_2"}, {7, 5, "Symbol3copy7_2"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.strip);
        if (!pager.empty()) home();
        open(k.unit, k.frame - 1);
        const Log heard = click(pager + "/next_mc");
        ASSERT_NE(h.find(strip(k.strip)), nullptr);
        expect_pager_step(k.unit, k.frame, heard);
        h.frames(60);
        EXPECT_TRUE(h.take_trace().empty()) << "the narration plays on";
        EXPECT_EQ(strip_clip(k.strip).voicesNum, 2u - (k.unit == 5));
    }
}

TEST_F(ListenStripOnPager, TheWordButtonPlaysOnPressAndAnimatesFromFrameOne) {
    open(5, 3);
    const std::string read0 = strip("Symbol3copy_2") + "/read0";
    ASSERT_TRUE(h.press(read0));
    // Before any release: the narration is cut and the word plays at once.
    Log heard = h.take_trace();
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0], "stopall");
    EXPECT_EQ(Log(heard.begin() + 1, heard.end()), play(kWord, channel_of(heard.back())));
    const int channel = channel_of(heard.back());
    platform::Clip& button = at(read0);
    EXPECT_EQ(button.current_frame(), 1);
    EXPECT_TRUE(button.playing());
    h.frames(1);
    EXPECT_EQ(button.current_frame(), 2);
    h.frames(10);
    EXPECT_EQ(button.current_frame(), button.total_frames()) << "its animation runs to its end and rests there";
    EXPECT_FALSE(button.playing());
    h.release();
    EXPECT_TRUE(h.take_trace().empty()) << "releasing does nothing more";
    EXPECT_EQ(button.current_frame(), button.total_frames());
    EXPECT_EQ(&at(read0), &button);

    // A second press starts the word again from its beginning, and the animation too.
    ASSERT_TRUE(h.press(read0));
    heard = h.take_trace();
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(Log(heard.begin(), heard.begin() + 2), (Log{"stopall", "stop ch" + std::to_string(channel)}));
    EXPECT_EQ(Log(heard.begin() + 2, heard.end()), play(kWord, channel_of(heard.back())));
    EXPECT_EQ(button.current_frame(), 1);
    EXPECT_TRUE(button.playing());
    h.frames(3);
    EXPECT_EQ(button.current_frame(), 4);

    // The pointer leaves it in the middle of its animation: idle again, the word plays on.
    away();
    EXPECT_EQ(button.current_frame(), 1);
    EXPECT_FALSE(button.playing());
    EXPECT_EQ(strip_clip("Symbol3copy_2").currentClicked.lock().get(), &button);
    h.frames(30);
    EXPECT_TRUE(h.take_trace().empty()) << "nothing stops the word";
    EXPECT_EQ(button.current_frame(), 1);
    h.release();
}

// The word button is an auto-return clip of 8 s: held under the pointer, it falls back to
// its idle look 8 s after its animation entered frame 2.
TEST_F(ListenStripOnPager, AHeldWordButtonGoesIdleEightSecondsAfterItLit) {
    open(5, 3);
    const std::string read0 = strip("Symbol3copy_2") + "/read0";
    ASSERT_TRUE(h.press(read0));
    h.release();
    h.take_trace();
    book::AutoReturnClip& button = auto_return(read0);
    h.frames(1);
    ASSERT_EQ(button.current_frame(), 2);
    h.wait_ms(7980);
    EXPECT_EQ(button.current_frame(), button.total_frames());
    h.wait_ms(40);
    EXPECT_EQ(button.current_frame(), 1);
    EXPECT_FALSE(button.playing());
    EXPECT_FALSE(button.everySecond->running());
    EXPECT_TRUE(h.take_trace().empty());
}

TEST_F(ListenStripOnPager, TheHabitatButtonLightsOnClickAndRestartsItsSound) {
    open(7, 4);
    // A page sound first: the strip cuts it as it cuts the narration.
    Log heard = click(page() + "/read0");
    ASSERT_FALSE(heard.empty());
    const std::string read0 = strip("Symbol_un7_1_2") + "/read0";
    ASSERT_TRUE(h.press(read0));
    EXPECT_TRUE(h.take_trace().empty()) << "it acts on click, not on press";
    h.release();
    heard = h.take_trace();
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0], "stopall");
    EXPECT_EQ(Log(heard.begin() + 1, heard.end()), play(kWhat, channel_of(heard.back())));
    const int channel = channel_of(heard.back());
    EXPECT_EQ(frame_of(read0), 2);

    h.wait_ms(1500);
    heard = click(read0);
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(Log(heard.begin(), heard.begin() + 2), (Log{"stopall", "stop ch" + std::to_string(channel)}));
    EXPECT_EQ(Log(heard.begin() + 2, heard.end()), play(kWhat, channel_of(heard.back())));
    EXPECT_EQ(frame_of(read0), 2);
    EXPECT_EQ(strip_clip("Symbol_un7_1_2").currentClickedNum, 0u);
    // The button is an auto-return clip of 2 s: the second click started a new count.
    h.wait_ms(1980);
    EXPECT_EQ(frame_of(read0), 2);
    h.wait_ms(40);
    EXPECT_EQ(frame_of(read0), 1);
    EXPECT_TRUE(h.take_trace().empty()) << "going idle stops nothing";
}

TEST_F(ListenStripOnPager, TheStripWithoutButtonsPlaysNothing) {
    open(7, 5);
    const std::string s = strip("Symbol3copy7_2");
    EXPECT_EQ(h.find(s + "/read0"), nullptr);
    EXPECT_EQ(h.find(s + "/read1"), nullptr);
    EXPECT_TRUE(click(s).empty());
    EXPECT_TRUE(click(s + "/badge").empty());
    EXPECT_EQ(frame_of(s + "/badge"), 1);
    h.wait_ms(3000);
    EXPECT_TRUE(h.take_trace().empty());
}

// A strip discarded while its button counts: the pager turns on, or the unit closes.
TEST_F(ListenStripOnPager, AButtonThatLeavesTheScreenWhileCountingIsSafe) {
    open(5, 3);
    ASSERT_TRUE(h.press(strip("Symbol3copy_2") + "/read0"));
    h.release();
    h.frames(2);
    std::weak_ptr<platform::Clip> word = at(strip("Symbol3copy_2") + "/read0").handle();
    click(pager + "/next_mc");
    h.wait_ms(10000);
    EXPECT_TRUE(word.expired());
    EXPECT_TRUE(h.take_trace().empty());

    home();
    open(7, 4);
    ASSERT_TRUE(h.click(strip("Symbol_un7_1_2") + "/read0"));
    std::weak_ptr<platform::Clip> what = at(strip("Symbol_un7_1_2") + "/read0").handle();
    h.wait_ms(1000);
    home();
    h.wait_ms(5000);
    EXPECT_TRUE(what.expired());
    EXPECT_TRUE(h.take_trace().empty());
}

// Where the book shows each strip: clear of the page, the tabs, the arrows and the home
// and exit buttons, and its button under the pointer where it lies.
TEST_F(ListenStripOnPager, EveryStripLeavesThePageAndTheControlsFree) {
    const struct {
        int unit, frame;
        const char* strip;
        const char* button;
    } cases[] = {
        {5, 3, "Symbol3copy_2", "read0"}, {7, 4, "Symbol_un7_1_2", "read0"}, {7, 5, "Symbol3copy7_2", nullptr}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.strip);
        if (!pager.empty()) home();
        open(k.unit, k.frame);
        const platform::Clip& s = at(strip(k.strip));
        std::vector<const platform::Clip*> others{&at("root/exit_btn"), &at(std::string(kHost) + "/home_btn")};
        for (const char* c : {"btn0", "btn1", "btn2", "next_mc", "back_mc"}) others.push_back(&ctl(c));
        for (const char* holder : {"holder", "holder2"})
            if (platform::Clip* p = h.find(page(holder))) others.push_back(p);
        ASSERT_GE(others.size(), 8u) << "a page stands on the frame";
        for (const auto* c : others) EXPECT_FALSE(s.stage_bounds().overlaps(c->stage_bounds())) << c->name();
        if (k.button) {
            const platform::Clip& b = at(strip(k.strip) + "/" + k.button);
            EXPECT_EQ(h.stage().target_at(platform::Harness::centre_of(b)), &b);
        }
    }
}

TEST_F(ListenStripOnPager, TheSoundTreeHoldsTheButtonsTheStripsHold) {
    std::map<std::string, std::string> words;
    for (const auto& s : book::book_sounds(h.library())) words[s.path] = s.words;
    EXPECT_EQ(words[kWord], "Word 0.");
    EXPECT_EQ(words[kWhat], "What 0.");
    EXPECT_EQ(words.count("AllUn/un7/sounds/what1.mp3"), 0u) << "no strip holds read1";
    EXPECT_EQ(words.count("AllUn/un1/sounds/word1.mp3"), 0u);
}

}  // namespace
