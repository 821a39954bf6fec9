// The one-choice-per-row exercises on the real book, driven through the pointer.
#include <string>
#include <vector>

#include "../pages/PageBook.h"
#include "exercises/ChoiceRowsExercise.h"
#include "exercises/GoodPopup.h"
#include "exercises/WrongPopup.h"

namespace {

using book::ChoiceRowsExercise;

// Where an exercise stands in the book: go() looks it up by symbol, then opens that unit at that
// frame.
struct Place {
    const char* symbol;
    int unit;
    int frame;
};
const Place kPlaces[] = {
    {"Symbol54copy8_274", 5, 17},  {"Symbol54copy10_279", 5, 18}, {"Symbol54copy4_185", 6, 12},
    {"Symbol54copy11_191", 6, 13}, {"Symbol54copy5_187", 8, 13},  {"Symbol54copy9_192", 8, 14},
    {"Symbol54copy10_197", 8, 15}, {"Symbol54copy3_384", 9, 14},
};

class ChoiceRows : public PageBook {
protected:
    // Path of the exercise last opened. go() sets it, and pick(), check() and highlight() build on
    // it, so a test calls go() first.
    std::string ex;

    // Opens the page and returns the exercise as its real type. The cast to a reference throws
    // when the clip there is of another class, and a symbol not in kPlaces throws too, so a wrong
    // table entry ends the test at once.
    ChoiceRowsExercise& go(const char* symbol) {
        for (const auto& p : kPlaces)
            if (std::string(symbol) == p.symbol) {
                open(p.unit, p.frame);
                ex = pager + "/exercise";
                return dynamic_cast<ChoiceRowsExercise&>(at(ex));
            }
        throw std::runtime_error(symbol);
    }
    // Rows and choices both count from 1 and are simply joined: pick(3, 2) clicks ch32.
    Log pick(int q, int c) { return click(ex + "/ch" + std::to_string(q) + std::to_string(c)); }
    Log check() { return click(ex + "/checkBtn"); }
    platform::Clip& highlight(int q) { return at(ex + "/selector" + std::to_string(q)); }
};

TEST_F(ChoiceRows, EachExerciseSolvedByItsRightChoices) {
    for (const auto& p : kPlaces) {
        SCOPED_TRACE(p.symbol);
        // An open unit has to be left before go() can open the next; an empty pager means there is
        // none to leave.
        if (!pager.empty()) home();
        auto& e = go(p.symbol);
        const auto* row = ChoiceRowsExercise::row_of(p.symbol);
        // An assertion that stops the test, since the loops below index right up to numOfQuestion
        // and would read past its end if the two differed.
        ASSERT_EQ(e.numOfQuestion, row->right.size());
        EXPECT_FALSE(at(ex + "/checkBtn").hand_cursor()) << "no handler until the first pick";
        for (unsigned q = 1; q <= e.numOfQuestion; ++q) {
            EXPECT_FALSE(highlight(static_cast<int>(q)).visible());
            EXPECT_EQ(highlight(static_cast<int>(q)).current_frame(), row->highlight_frame);
        }
        // Rows count from 1 but right from 0, so the choice for row 1 is right[0].
        for (unsigned q = 1; q <= e.numOfQuestion; ++q) pick(static_cast<int>(q), row->right[q - 1]);
        EXPECT_EQ(check(), Log{}) << "a judging plays nothing itself";
        // The success sound is looked for in the trace after these two frames, because the click
        // itself logged nothing.
        h.frames(2);
        auto good = e.fullAnswer.lock();
        ASSERT_TRUE(good);
        EXPECT_EQ(good->symbol_name(), "Good" + std::to_string(p.unit) + "a");
        EXPECT_TRUE(mentions(h.take_trace(), "true.mp3"));
        for (unsigned q = 1; q <= e.numOfQuestion; ++q) {
            platform::Clip& hl = highlight(static_cast<int>(q));
            platform::Clip& ch =
                at(ex + "/" + ChoiceRowsExercise::choice_name(q, static_cast<unsigned>(row->right[q - 1])));
            EXPECT_TRUE(hl.visible());
            EXPECT_EQ(hl.x(), ch.x());
            EXPECT_DOUBLE_EQ(hl.width(), ch.width());
            EXPECT_FALSE(ch.pointer_input()) << "solved";
        }
        EXPECT_FALSE(at(ex + "/checkBtn").hand_cursor());
    }
}

// Row 3 is picked twice; its highlight must take both the place and the size of the second choice.
TEST_F(ChoiceRows, ASecondPickMovesTheRowsHighlightAtTheNewChoicesSize) {
    auto& e = go("Symbol54copy9_192");
    pick(3, 1);
    pick(3, 2);
    platform::Clip& two = at(ex + "/ch32");
    // Guards the width check below: with choices of equal width, a highlight that kept the first
    // one's size would pass unnoticed.
    EXPECT_NE(at(ex + "/ch31").width(), two.width()) << "the content gives them different sizes";
    EXPECT_EQ(highlight(3).x(), two.x());
    EXPECT_EQ(highlight(3).y(), two.y());
    EXPECT_DOUBLE_EQ(highlight(3).width(), two.width());
    EXPECT_DOUBLE_EQ(highlight(3).height(), two.height());
    // yourAns is indexed from 0 but holds choices counted from 1, so row 3 is entry 2; a row never
    // picked holds no value.
    EXPECT_EQ(e.yourAns[2], 2);
    EXPECT_FALSE(e.yourAns[0].has_value());
}

// One row unpicked fails; the wrong rows lose their highlight, the right ones keep it;
// a second judging shows the next frame in silence; picking the wrong rows right wins.
TEST_F(ChoiceRows, FailuresAndTheRowsThatStay) {
    auto& e = go("Symbol54copy5_187");  // right: 2 2 1 1
    pick(1, 2);
    pick(2, 1);  // wrong
    pick(3, 1);  // row 4 unpicked
    const Log failed = check();
    EXPECT_TRUE(highlight(1).visible());
    EXPECT_FALSE(highlight(2).visible());
    // A row that fails has its highlight moved back to x 0 as well as hidden.
    EXPECT_EQ(highlight(2).x(), 0);
    EXPECT_TRUE(highlight(3).visible());
    EXPECT_FALSE(highlight(4).visible());
    EXPECT_EQ(e.yourAns[1], 1) << "the wrong pick is kept";
    EXPECT_EQ(e.feedBack.lock()->current_frame(), 2);
    EXPECT_TRUE(mentions(failed, "false.mp3"));
    click(ex + "/Wrong8a/exitTry");
    EXPECT_EQ(check(), Log{});
    EXPECT_EQ(e.feedBack.lock()->current_frame(), 3);
    click(ex + "/Wrong8a/exitTry");
    // Only rows 2 and 4 need a pick: rows 1 and 3 still hold 2 and 1 from before, which makes the
    // full answer 2 2 1 1.
    pick(2, 2);
    pick(4, 1);
    check();
    EXPECT_TRUE(e.fullAnswer.lock());
}

// Two failed judgings bring the counter to 3 and the again step returns it to 1, so the next
// failure shows frame 2, as a first one does.
TEST_F(ChoiceRows, AgainAfterAFailureThenAJudgingFailsAtFrame2) {
    auto& e = go("Symbol54copy4_185");
    pick(1, 2);
    check();
    check();
    EXPECT_EQ(e.counter, 3);
    // Counted while the popup is still up. Old highlights are replaced one for one, so the popup
    // alone accounts for the difference of 1.
    const std::size_t children = at(ex).num_children();
    EXPECT_EQ(click(ex + "/againBtn"), Log{}) << "the again step stops no sound";
    EXPECT_EQ(e.counter, 1);
    EXPECT_TRUE(e.feedBack.expired());
    EXPECT_EQ(at(ex).num_children(), children - 1) << "new highlights in place of the old, the popup gone";
    EXPECT_FALSE(highlight(1).visible());
    check();
    EXPECT_EQ(e.feedBack.lock()->current_frame(), 2);
    EXPECT_FALSE(highlight(1).visible());
}

// After a failure the again step leaves checkBtn working, but after a success it stays dead until
// a choice is picked.
TEST_F(ChoiceRows, AfterSuccessChecksDoNothingUntilTheNextPickAfterAgain) {
    auto& e = go("Symbol54copy3_384");
    for (int q = 1; q <= 4; ++q) pick(q, e.rightAns[static_cast<std::size_t>(q - 1)]);
    check();
    ASSERT_TRUE(e.fullAnswer.lock());
    EXPECT_EQ(highlight(1).current_frame(), 2) << "Selector9a highlights on frame 2";
    click(ex + "/againBtn");
    EXPECT_TRUE(e.fullAnswer.expired());
    check();
    EXPECT_TRUE(e.feedBack.expired()) << "checkBtn stays off until a pick";
    // One picked row is enough to bring the button back; the judging then fails, so the popup is
    // found in feedBack and not in fullAnswer.
    pick(1, 1);
    check();
    EXPECT_TRUE(e.feedBack.lock());
}

// A pick, a judging or an again step leaves a popup's sound playing.
TEST_F(ChoiceRows, NothingHereStopsASound) {
    go("Symbol54copy11_191");
    pick(1, 2);
    check();
    h.frames(2);
    // Empties the trace, so sounds from the opening and the first judging don't count below.
    h.take_trace();
    Log log = pick(2, 1);
    for (const auto& l : check()) log.push_back(l);
    for (const auto& l : click(ex + "/againBtn")) log.push_back(l);
    // Only a line that begins with "stop" counts, as rfind from position 0 looks nowhere else.
    for (const auto& line : log) EXPECT_EQ(line.rfind("stop", 0), std::string::npos) << line;
}

}  // namespace

namespace {

// Ten rows: the names of row 10 carry two digits (ch101, ch102).
std::string ten_rows() {
    // Choice c of row q lies at x 100*c, y 30*q, so ch102 is at 200, 300, where the test expects
    // the highlight of row 10. Every entry ends in a comma because the two buttons always follow.
    std::string placements;
    for (int q = 1; q <= 10; ++q)
        for (int c = 1; c <= 2; ++c)
            placements += R"({"symbol": "Sel", "name": "ch)" + std::to_string(q) + std::to_string(c) + R"(", "x": )" +
                          std::to_string(100 * c) + R"(, "y": )" + std::to_string(30 * q) + "},";
    placements +=
        R"({"symbol": "Sel", "name": "checkBtn", "x": 10, "y": 10}, {"symbol": "Sel", "name": "againBtn", "x": 10, "y": 400})";
    return R"({"stage": {"width": 800, "height": 600, "fps": 30, "root": "Ten"}, "symbols": {
      "Sel": {"frames": 3, "stops": [1], "placements": [{"kind": "rect", "w": 80, "h": 20, "fill": "#cccccc"}]},
      "Ten": {"placements": [)" +
           placements + "]}}}";
}

const ChoiceRowsExercise::Row kTen{"Ten",
                                   {5, book::Exercise::WrongFrame::Counter, book::Exercise::kPopupPosition},
                                   "Sel",
                                   {1, 1, 1, 1, 1, 1, 1, 1, 1, 2},
                                   3};

// Split after its first digit, ch102 would be taken for row 1. The pick must land in the last
// entry of yourAns and show selector10, with row 1 untouched.
TEST(ChoiceRowsNames, ARowOfTwoDigitsKeepsItsPickAndMovesItsOwnHighlight) {
    platform::Registry r;
    // The exercise is bound to the stage's root symbol, so it is the root screen itself and its
    // choices lie directly under root, with no menu or pager to pass.
    r.bind("Ten", [] { return std::make_shared<ChoiceRowsExercise>(kTen); });
    platform::Harness h{platform::Library::from_json(ten_rows(), "ten.json"), std::move(r)};
    h.start();
    h.frames(1);
    auto& e = dynamic_cast<ChoiceRowsExercise&>(*h.root_screen());
    ASSERT_TRUE(h.click("root/ch102"));
    ASSERT_EQ(e.yourAns.size(), 10u);
    EXPECT_EQ(e.yourAns[9], 2);
    EXPECT_FALSE(e.yourAns[0].has_value()) << "not read as row 1";
    platform::Clip& hl = *e.child("selector10");
    EXPECT_TRUE(hl.visible());
    EXPECT_EQ(hl.x(), 200);
    EXPECT_EQ(hl.y(), 300);
    EXPECT_FALSE(e.child("selector1")->visible());
    // The reverse case: ch11 must still reach row 1, whose highlight goes to y 30 and not to row
    // 10's 300.
    ASSERT_TRUE(h.click("root/ch11"));
    EXPECT_EQ(e.yourAns[0], 1);
    EXPECT_EQ(e.child("selector1")->y(), 30);
}

}  // namespace
