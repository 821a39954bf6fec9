// The content of the multi-select and choice-rows exercises and of the popups: each
// exercise sits alone on its pager frame, inside the page card, with the children its
// row asks for; each popup has its close control and enough frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../pages/PageBook.h"
#include "exercises/ChoiceRowsExercise.h"
#include "exercises/GoodPopup.h"
#include "exercises/MultiSelectExercise.h"
#include "exercises/WrongPopup.h"
#include "platform/Library.h"

namespace {

// The unit gives the pager's symbol (5 gives Unit5_A), and the frame is the single pager frame
// where the exercise stands.
struct Place {
    const char* symbol;
    int unit;
    int frame;
};
// Where exercise i of a unit goes: on pager frame fr1 + i.
const Place kPlaces[] = {
    {"Symbol54copy2_129", 5, 13},  {"Symbol54copy8_274", 5, 17},  {"Symbol54copy10_279", 5, 18},
    {"Symbol54copy8_166", 6, 11},  {"Symbol54copy4_185", 6, 12},  {"Symbol54copy11_191", 6, 13},
    {"Symbol54copy13_243", 6, 16}, {"Symbol54copy14_249", 6, 17}, {"unit09WB1010_186", 7, 16},
    {"Symbol54copy4_208", 7, 18},  {"Symbol54copy_211", 7, 19},   {"Symbol54copy5_187", 8, 13},
    {"Symbol54copy9_192", 8, 14},  {"Symbol54copy10_197", 8, 15}, {"Symbol54copy3_384", 9, 14},
};

// "ch" and a number: an item or a choice (checkBtn is not one).
bool is_item(const std::string& name) {
    // The third character must be a digit: ch1 and ch12 pass, while checkBtn has an e there.
    return name.size() > 2 && name.rfind("ch", 0) == 0 && name[2] >= '0' && name[2] <= '9';
}

// Looks the symbol up in both exercise tables. The table that lacks it gives null and adds
// nothing, so a symbol in neither would be checked for its two buttons only.
std::vector<std::string> expected_children(const std::string& symbol) {
    std::vector<std::string> names{"checkBtn", "againBtn"};
    if (const auto* ms = book::MultiSelectExercise::row_of(symbol)) {
        // The loop ends before numOfQuestion, which is one more than the number of items: 5 gives
        // ch1 to ch4.
        for (unsigned i = 1; i < ms->numOfQuestion; ++i) names.push_back("ch" + std::to_string(i));
        if (ms->protocol.question) names.push_back("read0");
    }
    // Two choices for each entry of right, so three entries give six names. Questions and choices
    // are both numbered from 1.
    if (const auto* cr = book::ChoiceRowsExercise::row_of(symbol))
        for (unsigned q = 1; q <= cr->right.size(); ++q)
            for (unsigned c = 1; c <= 2; ++c) names.push_back(book::ChoiceRowsExercise::choice_name(q, c));
    return names;
}

TEST(SelectContent, EveryRowIsPlacedOnceOnItsFrameWithItsChildren) {
    const auto library = platform::Library::load(COMPANION_SOURCE_DIR);
    // Ties the table above to the rows in the code: a row added without a place, or a place
    // without a row, fails here.
    ASSERT_EQ(std::size(kPlaces), book::MultiSelectExercise::rows().size() + book::ChoiceRowsExercise::rows().size());
    for (const auto& p : kPlaces) {
        SCOPED_TRACE(p.symbol);
        const platform::Symbol* pager = library.find("Unit" + std::to_string(p.unit) + "_A");
        ASSERT_NE(pager, nullptr);
        // Counts over the whole pager, so an exercise placed a second time on another frame is
        // found too.
        int placed = 0;
        for (const auto& pl : pager->placements)
            if (pl.symbol == p.symbol) {
                ++placed;
                // Equal first and last frames mean the exercise shows on this frame alone.
                EXPECT_EQ(pl.first, p.frame);
                EXPECT_EQ(pl.last, p.frame);
                EXPECT_EQ(pl.name, "exercise");
            }
        EXPECT_EQ(placed, 1);
        const platform::Symbol* ex = library.find(p.symbol);
        ASSERT_NE(ex, nullptr);
        for (const auto& name : expected_children(p.symbol)) {
            const platform::Placement* found = nullptr;
            for (const auto& pl : ex->placements)
                if (pl.name == name) found = &pl;
            ASSERT_NE(found, nullptr) << name;
            // Each control must be there from the exercise's first frame.
            EXPECT_EQ(found->first, 1) << name;
        }
        if (const auto* cr = book::ChoiceRowsExercise::row_of(p.symbol)) {
            const platform::Symbol* sel = library.find(cr->selector);
            ASSERT_NE(sel, nullptr);
            // The highlight is a frame of the selector, so the symbol needs at least that many: a
            // highlight on frame 3 needs three frames.
            EXPECT_GE(sel->frames, cr->highlight_frame);
            for (const auto& pl : ex->placements)
                if (is_item(pl.name)) {
                    EXPECT_EQ(pl.symbol, cr->selector) << pl.name;
                }
        }
        // Made a string so that the text is compared and not two pointers.
        if (std::string(p.symbol) == "unit09WB1010_186")
            for (const auto& pl : ex->placements)
                if (is_item(pl.name)) {
                    EXPECT_EQ(pl.symbol, "chooseMccopy4_uni7") << pl.name;
                }
    }
}

TEST(SelectContent, PopupsHaveTheirCloseControlAndFrames) {
    const auto library = platform::Library::load(COMPANION_SOURCE_DIR);
    // Exactly one exitTry may exist, and it must span every frame. Were it split over two
    // placements, the popup could get a new button on changing frame, without the click handler
    // set on the first.
    auto check = [&](const char* symbol, int min_frames) {
        SCOPED_TRACE(symbol);
        const platform::Symbol* s = library.find(symbol);
        ASSERT_NE(s, nullptr);
        EXPECT_GE(s->frames, min_frames);
        int exits = 0;
        for (const auto& pl : s->placements)
            if (pl.name == "exitTry") {
                ++exits;
                EXPECT_EQ(pl.first, 1);
                EXPECT_EQ(pl.last, s->frames) << "one clip on every frame";
            }
        EXPECT_EQ(exits, 1);
    };
    // Two frames at least, since the good popup comes to rest and speaks on frame 2.
    for (const auto& r : book::GoodPopup::rows()) check(r.symbol, 2);
    for (const auto& r : book::WrongPopup::rows()) check(r.symbol, 3);  // so the counter rule shows a later frame
}

// On screen: every exercise lies in the page card, and so do its popups' dialogs, and
// none covers the tabs, the arrows or the host's buttons.
class SelectOnScreen : public PageBook {};

TEST_F(SelectOnScreen, ExercisesAndPopupsStayInTheCard) {
    // In stage coordinates: 40 to 1240 across and 112 to 612 down. The test below lets an edge
    // touch the card's edge.
    const platform::Rect card{40, 112, 1200, 500};
    auto inside = [&](const platform::Rect& r) {
        return r.x >= card.x && r.y >= card.y && r.right() <= card.right() && r.bottom() <= card.bottom();
    };
    for (const auto& p : kPlaces) {
        SCOPED_TRACE(p.symbol);
        // The pager path is empty until a unit has been opened, so the first place skips the way
        // home and each later one closes the unit before it.
        if (!pager.empty()) home();
        open(p.unit, p.frame);
        platform::Clip& ex = at(pager + "/exercise");
        EXPECT_TRUE(inside(ex.stage_bounds()));
        for (const char* ctl : {"btn0", "btn1", "btn2", "next_mc", "back_mc"})
            EXPECT_FALSE(ex.hit_test(at(pager + "/" + ctl))) << ctl;
        EXPECT_FALSE(ex.hit_test(at(std::string(kHost) + "/home_btn")));
        // Every control of the row is reachable by the pointer.
        for (const auto& name : expected_children(p.symbol))
            EXPECT_EQ(h.stage().target_at(platform::Harness::centre_of(at(pager + "/exercise/" + name))),
                      &at(pager + "/exercise/" + name))
                << name;
        // Made directly on the stage without a judging, as only its place matters here. The
        // position is relative to the exercise, so the popup is added as its child before its
        // stage bounds are read.
        auto popup = h.stage().make("Wrong" + std::to_string(p.unit) + "a");
        popup->set_position(book::Exercise::kPopupPosition.x, book::Exercise::kPopupPosition.y);
        ex.add_child(popup);
        EXPECT_TRUE(inside(popup->stage_bounds()));
        EXPECT_EQ(h.stage().target_at(platform::Harness::centre_of(at(pager + "/exercise/checkBtn"))),
                  &at(pager + "/exercise/checkBtn"))
            << "the popup leaves checkBtn free";
        // Taken away again so that the exercise is left as it was found before the next unit
        // opens.
        ex.remove_child(*popup);
    }
}

}  // namespace
