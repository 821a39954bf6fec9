// The protocol every exercise shares, on a small exercise of its own: the popups'
// frames and sounds, closing, the one-popup limit, the start sound and the question
// button.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "exercises/Exercise.h"
#include "exercises/GoodPopup.h"
#include "exercises/WrongPopup.h"
#include "platform/Harness.h"

namespace {

using book::Exercise;
using Log = std::vector<std::string>;

// Wrong5a has four frames, Wrong6a only two.
const char* kBook = R"({"stage": {"width": 1280, "height": 720, "fps": 30, "root": "Host"}, "symbols": {
  "Close": {"placements": [{"kind": "rect", "w": 40, "h": 40, "fill": "#cccccc"}]},
  "Good5a": {"frames": 2, "placements": [{"kind": "rect", "x": 300, "y": 150, "w": 400, "h": 200, "fill": "#ffffff"},
    {"symbol": "Close", "name": "exitTry", "x": 650, "y": 160}]},
  "Wrong5a": {"frames": 4, "placements": [{"kind": "rect", "x": 300, "y": 150, "w": 400, "h": 200, "fill": "#ffffff"},
    {"symbol": "Close", "name": "exitTry", "x": 650, "y": 160}]},
  "Good6a": {"frames": 2, "placements": [{"symbol": "Close", "name": "exitTry", "x": 650, "y": 160}]},
  "Wrong6a": {"frames": 2, "placements": [{"symbol": "Close", "name": "exitTry", "x": 650, "y": 160}]},
  "Ask": {"frames": 6, "stops": [1], "placements": [{"kind": "rect", "w": 50, "h": 50, "fill": "#3b82c4"}]},
  "Probe": {"frames": 3, "placements": [{"kind": "rect", "x": -500, "y": -200, "w": 1000, "h": 400, "fill": "#eeeeee"}]},
  "Asking": {"frames": 3, "placements": [{"kind": "rect", "x": -500, "y": -200, "w": 1000, "h": 400, "fill": "#eeeeee"},
    {"symbol": "Ask", "name": "read0", "x": 400, "y": -190}]},
  "Host": {"placements": []}}})";

// An exercise with no items of its own: a test decides whether the judging is right.
class Probe : public Exercise {
public:
    // The frame 1 script runs begin_exercise, so a fresh Probe does nothing of the protocol until
    // the stage has stepped it; make() does that step.
    explicit Probe(const Protocol& p) : Exercise(p) {
        set_frame_script(1, [this] { begin_exercise(); });
    }
    // The name given when showing a popup is the one its close call uses again. The two must
    // match, as the tests look the handler up on exitTry by that name.
    void judge(bool right) {
        if (right)
            show_good_popup("removegood", [this](platform::PointerEvent&) { close_good_popup("removegood"); });
        else
            show_wrong_popup("removeTry", [this](platform::PointerEvent&) { close_wrong_popup("removeTry"); });
    }
    // Both close calls run whichever popup is open, so each must accept that there is none. The
    // count goes back to 1, its starting value, not to 0.
    void again() {
        close_good_popup("removegood");
        close_wrong_popup("removeTry");
        counter = 1;
    }
};

struct Row {
    const char* name;
    Exercise::Protocol protocol;
};

// The tests compare popups with the literal -532 and -260 instead of this constant, so a changed
// position makes them fail.
constexpr platform::Point kAt = Exercise::kPopupPosition;
// The first number chooses the popups (5 gives Wrong5a and Good5a), the second value the rule for
// the wrong popup's frame. The rows must outlive the clips' making, because the fixture keeps only
// a pointer to one.
const Exercise::Protocol kCounter5{5, Exercise::WrongFrame::Counter, kAt};
// The same rule as kCounter5 on a popup of two frames, to show that the count stops at the popup's
// last frame.
const Exercise::Protocol kCounter6{6, Exercise::WrongFrame::Counter, kAt};
const Exercise::Protocol kTwo{5, Exercise::WrongFrame::Two, kAt};
const Exercise::Protocol kFromTwo{5, Exercise::WrongFrame::FromTwo, kAt};
// The last two flags are the question button and the counting of tries, both off here.
const Exercise::Protocol kNoCount{5, Exercise::WrongFrame::Two, kAt, Exercise::StartSound::None, false, false};
const Exercise::Protocol kAsking{5, Exercise::WrongFrame::Counter, kAt, Exercise::StartSound::Unit2, true};
// Unit 6 popups with a unit 3 start sound and another position: none of the three may be derived
// from another.
const Exercise::Protocol kOther{6, Exercise::WrongFrame::Counter, {-475, -404}, Exercise::StartSound::Unit3};

class Protocol : public ::testing::Test {
protected:
    // The row the next Probe is built from. It stands before h because members are initialised in
    // order, and h is given its address.
    const Exercise::Protocol* protocol = &kCounter5;

    // Takes a pointer to the fixture's pointer, so the factories read the row when a clip is made
    // and not when they are bound. One harness can then make exercises of different rows.
    static platform::Registry registry(const Exercise::Protocol** p) {
        platform::Registry r;
        book::GoodPopup::bind_all(r);
        book::WrongPopup::bind_all(r);
        r.bind("Probe", [p] { return std::make_shared<Probe>(**p); });
        // The same class under a second symbol: only the content differs, Asking having the read0
        // button that Probe lacks.
        r.bind("Asking", [p] { return std::make_shared<Probe>(**p); });
        return r;
    }
    platform::Harness h{platform::Library::from_json(kBook, "protocol.json"), registry(&protocol)};

    void SetUp() override { h.start(); }

    // Sets the row before making the clip, since the factory reads it at that moment. The clip
    // goes to the middle of the 1280 by 720 stage, so its card, drawn from -500, -200, covers 140
    // to 1140 across and 160 to 560 down. The returned reference lasts only while the clip is on
    // the root screen.
    Probe& make(const Exercise::Protocol& p, const char* symbol = "Probe") {
        protocol = &p;
        auto clip = h.stage().make(symbol);
        clip->set_position(640, 360);
        h.root_screen()->add_child(clip);
        h.frames(1);
        return dynamic_cast<Probe&>(*clip);
    }
    // Taking the log empties it, so a bare heard() drops what came before and the next one returns
    // only what followed.
    Log heard() { return h.sound().take(); }
    // Counts direct children by symbol, so a second popup left under the first is found even
    // though the exercise points at one.
    static int popups(const Probe& ex, const char* symbol) {
        int n = 0;
        for (std::size_t i = 0; i < ex.num_children(); ++i) n += ex.child_at(i)->symbol_name() == symbol;
        return n;
    }
};

const std::string kFalse = "AllUn/effect/false.mp3";
const std::string kTrue = "AllUn/effect/true.mp3";

// The frame each failed judging shows, and whether it speaks, by rule and popup length.
TEST_F(Protocol, WrongPopupFramesAndSoundsAtEachFailure) {
    struct Case {
        const char* what;
        const Exercise::Protocol* p;
        std::vector<int> frames;  // at failures 1, 2, 3, 4
        std::vector<bool> speaks;
    };
    // Under the counter rule failure n shows frame n + 1, up to the popup's last: with four frames
    // that is 2, 3, 4 and 4 again, with two frames always 2. In each row the sound goes with frame
    // 2, so only the long popup falls silent.
    const Case cases[] = {
        {"counter, four frames", &kCounter5, {2, 3, 4, 4}, {true, false, false, false}},
        {"counter, two frames", &kCounter6, {2, 2, 2, 2}, {true, true, true, true}},
        {"2", &kTwo, {2, 2, 2, 2}, {true, true, true, true}},
        {"from 2", &kFromTwo, {2, 2, 2, 2}, {true, true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Probe& ex = make(*c.p);
        heard();
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            ex.judge(false);
            // The exercise holds its popup weakly, so it is locked for the checks and tested
            // before use.
            auto popup = ex.feedBack.lock();
            ASSERT_TRUE(popup);
            EXPECT_EQ(popup->current_frame(), c.frames[i]) << "failure " << i + 1;
            EXPECT_FALSE(popup->playing());
            EXPECT_EQ(popup->parent(), &ex);
            EXPECT_EQ(ex.child_at(ex.num_children() - 1), popup.get()) << "on top";
            EXPECT_EQ(popup->x(), -532);
            EXPECT_EQ(popup->y(), -260);
            // Read before any frame is stepped: the wrong popup speaks within the judging itself,
            // while the good one waits until it reaches frame 2.
            const Log log = heard();
            if (c.speaks[i]) {
                ASSERT_EQ(log.size(), 2u);
                EXPECT_EQ(log[0], "open " + kFalse);
                // rfind from position 0 is a test for the beginning only. The channel number is
                // left open, as it changes from one failure to the next.
                EXPECT_EQ(log[1].rfind("play " + kFalse + " ch", 0), 0u) << log[1];
            } else {
                // The message is evaluated only when the check fails, that is when the log has an
                // entry, so front() is never called on an empty log.
                EXPECT_TRUE(log.empty()) << log.front();
            }
            // The popup is not closed between failures, so each judging after the first meets an
            // open popup of its own kind and must still leave just one.
            h.frames(2);
            EXPECT_EQ(popup->current_frame(), c.frames[i]) << "rests";
            EXPECT_EQ(popups(ex, popup->symbol_name().c_str()), 1) << "one popup of a kind";
        }
        // The count starts at 1 and each of the four failures adds one.
        EXPECT_EQ(ex.counter, c.p->counts_tries ? 5 : 1);
        h.root_screen()->remove_child(ex);
        h.frames(1);
    }
}

TEST_F(Protocol, AgainStartsTheCountAfreshAndRemovesBothPopups) {
    Probe& ex = make(kCounter5);
    ex.judge(false);
    ex.judge(false);
    // Two failures take the count from 1 to 3, and the frame shown follows it.
    EXPECT_EQ(ex.feedBack.lock()->current_frame(), 3);
    ex.judge(true);
    heard();
    ex.again();
    EXPECT_TRUE(ex.feedBack.expired());
    EXPECT_TRUE(ex.fullAnswer.expired());
    // Neither number can be negative, so a sum of 0 means that both kinds are gone.
    EXPECT_EQ(popups(ex, "Wrong5a") + popups(ex, "Good5a"), 0);
    EXPECT_EQ(ex.counter, 1);
    EXPECT_TRUE(heard().empty()) << "removing popups stops no sound";
    // Without the reset this third failure would show frame 4 in silence; frame 2 with its open
    // and play entries proves a fresh count.
    ex.judge(false);
    EXPECT_EQ(ex.feedBack.lock()->current_frame(), 2);
    EXPECT_EQ(heard().size(), 2u);
}

TEST_F(Protocol, GridDropKeepsNoCount) {
    Probe& ex = make(kNoCount);
    ex.judge(false);
    ex.judge(false);
    EXPECT_EQ(ex.counter, 1);
    EXPECT_EQ(ex.feedBack.lock()->current_frame(), 2);
}

TEST_F(Protocol, GoodPopupShowsFrame1ForOneDisplayedFrameThenRestsOn2AndSpeaks) {
    Probe& ex = make(kCounter5);
    heard();
    ex.judge(true);
    auto popup = ex.fullAnswer.lock();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->current_frame(), 1);
    EXPECT_EQ(popup->x(), -532);
    EXPECT_EQ(popup->y(), -260);
    EXPECT_TRUE(heard().empty());
    // Two steps are needed: the first still displays frame 1, the second enters frame 2, where the
    // sound starts.
    h.frames(1);
    EXPECT_EQ(popup->current_frame(), 1) << "a new clip shows frame 1 once";
    h.frames(1);
    EXPECT_EQ(popup->current_frame(), 2);
    EXPECT_EQ(heard(), (Log{"open " + kTrue, "play " + kTrue + " ch1"}));
    // Enough steps for a two-frame popup that did not stop to leave frame 2 or speak again.
    h.frames(5);
    EXPECT_EQ(popup->current_frame(), 2);
    EXPECT_TRUE(heard().empty());
}

TEST_F(Protocol, ClosingByExitTryRemovesOnlyThatPopupAndLetsItsSoundPlayOn) {
    struct Case {
        bool right;
        const char* exit_path;
        const char* handler;
    };
    for (const Case k : {Case{false, "root/Probe/Wrong5a/exitTry", "removeTry"},
                         Case{true, "root/Probe/Good5a/exitTry", "removegood"}}) {
        SCOPED_TRACE(k.handler);
        Probe& ex = make(kCounter5);
        // Measured, not assumed to be 0, so the check after closing holds whatever the exercise's
        // own content adds.
        const std::size_t before = ex.num_children();
        ex.judge(k.right);
        // Two frames bring the good popup to frame 2, so its sound has already started and the log
        // is cleared before the click.
        h.frames(2);
        heard();
        // The two pointers have different types, so both are converted to one the conditional can
        // return. This reference also keeps the popup alive after closing, so that its parent and
        // its exit button can still be examined.
        std::shared_ptr<platform::Clip> popup = k.right ? std::shared_ptr<platform::Clip>(ex.fullAnswer.lock())
                                                        : std::shared_ptr<platform::Clip>(ex.feedBack.lock());
        ASSERT_TRUE(popup);
        platform::Clip* exit = popup->child("exitTry");
        EXPECT_TRUE(exit->hand_cursor());
        ASSERT_TRUE(h.click(k.exit_path));
        // The test still holds the closed popup, so its weak pointer can only be expired here if
        // closing cleared it; removing the child alone would not be enough.
        EXPECT_TRUE(ex.fullAnswer.expired());
        EXPECT_TRUE(ex.feedBack.expired());
        EXPECT_EQ(popup->parent(), nullptr);
        EXPECT_FALSE(exit->has_handler(platform::EventType::Click, ex, k.handler));
        EXPECT_EQ(ex.num_children(), before);
        // Closing leaves the count alone: it stays 1 after a right judging and 2 after one
        // failure.
        EXPECT_EQ(ex.counter, k.right ? 1 : 2);
        EXPECT_TRUE(heard().empty()) << "closing stops no sound";
        h.root_screen()->remove_child(ex);
        h.frames(1);
    }
}

// A judging answers alone: the open popup of the other kind goes before the new one
// comes, by its own close handler, and its sound plays on.
TEST_F(Protocol, AJudgingClosesTheOtherKindsPopupBeforeShowingItsOwn) {
    Probe& ex = make(kCounter5);
    ex.judge(false);
    h.frames(1);
    // Held so that the popup and its exit button outlive their removal. The feedBack check below
    // therefore proves that the pointer was cleared.
    auto wrong = ex.feedBack.lock();
    platform::Clip* wrong_exit = wrong->child("exitTry");
    heard();
    ex.judge(true);
    EXPECT_EQ(popups(ex, "Wrong5a"), 0);
    EXPECT_EQ(popups(ex, "Good5a"), 1);
    EXPECT_TRUE(ex.feedBack.expired());
    EXPECT_EQ(wrong->parent(), nullptr);
    EXPECT_FALSE(wrong_exit->has_handler(platform::EventType::Click, ex, "removeTry"));
    EXPECT_EQ(ex.counter, 2) << "a right judging counts nothing";
    h.frames(2);
    // Channel 2, because the wrong popup's sound has channel 1 and was not stopped.
    EXPECT_EQ(heard(), (Log{"open " + kTrue, "play " + kTrue + " ch2"})) << "nothing stopped";

    auto good = ex.fullAnswer.lock();
    platform::Clip* good_exit = good->child("exitTry");
    ex.judge(false);
    EXPECT_EQ(popups(ex, "Good5a"), 0);
    EXPECT_EQ(popups(ex, "Wrong5a"), 1);
    EXPECT_TRUE(ex.fullAnswer.expired());
    EXPECT_FALSE(good_exit->has_handler(platform::EventType::Click, ex, "removegood"));
    // The first failure made the count 2 and the right judging left it there, so this second
    // failure shows frame 3.
    EXPECT_EQ(ex.feedBack.lock()->current_frame(), 3) << "the count goes on";
}

TEST_F(Protocol, PopupPositionAndStartSoundComeFromTheRow) {
    Probe& ex = make(kOther);
    const std::string start = "contents/mainScenes/units/unit3/sounds/sound/word9.mp3";
    EXPECT_EQ(heard(), (Log{"open " + start, "play " + start + " ch1"})) << "no stop before it";
    // Both judgings use one exercise: the right one first closes the wrong popup, then places its
    // own by the same row.
    for (const bool right : {false, true}) {
        ex.judge(right);
        platform::Clip* p = right ? static_cast<platform::Clip*>(ex.fullAnswer.lock().get())
                                  : static_cast<platform::Clip*>(ex.feedBack.lock().get());
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->x(), -475);
        EXPECT_EQ(p->y(), -404);
        EXPECT_NE(p->symbol_name().find('6'), std::string::npos) << "the row's unit";
    }
}

TEST_F(Protocol, StartSoundThenQuestionCutsItAndRestartsOnEachClick) {
    Probe& ex = make(kAsking, "Asking");
    const std::string start = "contents/mainScenes/units/unit2/sounds/sound/word9.mp3";
    const std::string question = "AllUn/un5/sounds/Qus1.mp3";
    EXPECT_EQ(heard(), (Log{"open " + start, "play " + start + " ch1"}));
    // The content has three frames and no stops, so resting on frame 1 is the exercise's doing.
    EXPECT_EQ(ex.current_frame(), 1);
    EXPECT_FALSE(ex.playing());
    platform::Clip& q = *ex.child("read0");
    EXPECT_TRUE(q.hand_cursor());
    // With pointer input off for its children, a click on any part of the button's picture lands
    // on the button itself.
    EXPECT_FALSE(q.children_pointer_input());
    ASSERT_TRUE(h.click("root/Asking/read0"));
    // The start sound still has channel 1, so stopping all sounds ends it, and the question plays
    // on channel 2. On the next click the question itself is cut in the same way.
    EXPECT_EQ(heard(), (Log{"stopall", "stop ch1", "open " + question, "play " + question + " ch2"}));
    EXPECT_TRUE(q.playing()) << "plays its own animation";
    // The content stops this button on frame 1, so it moves on only if the click set it playing.
    h.frames(3);
    EXPECT_GT(q.current_frame(), 1);
    ASSERT_TRUE(h.click("root/Asking/read0"));
    EXPECT_EQ(heard(), (Log{"stopall", "stop ch2", "open " + question, "play " + question + " ch3"}));
    EXPECT_EQ(q.current_frame(), 1);
    EXPECT_TRUE(q.playing());
}

TEST_F(Protocol, QuestionWithNoChannelLeavesNothingToStop) {
    // Set before the exercise is made, because the start sound is asked for inside make(). It gets
    // no channel, so the later stopall has no channel to stop and the question takes channel 1.
    h.sound().set_no_free_channel(true);
    Probe& ex = make(kAsking, "Asking");
    (void)ex;
    h.sound().set_no_free_channel(false);
    heard();
    ASSERT_TRUE(h.click("root/Asking/read0"));
    const std::string question = "AllUn/un5/sounds/Qus1.mp3";
    EXPECT_EQ(heard(), (Log{"stopall", "open " + question, "play " + question + " ch1"}));
}

TEST_F(Protocol, DiscardingTheExerciseWithItsPopupsOpenIsClean) {
    Probe& ex = make(kCounter5);
    ex.judge(false);
    ex.judge(true);
    // Copied out of the exercise, because ex dangles once the exercise has left the screen. The
    // right judging has closed the wrong popup, so the good one is open at that point.
    std::weak_ptr<book::GoodPopup> good = ex.fullAnswer;
    h.root_screen()->remove_child(ex);
    // Long enough for the popup to have reached frame 2, had anything still been stepping it.
    h.frames(3);
    EXPECT_TRUE(good.expired());
}

}  // namespace
