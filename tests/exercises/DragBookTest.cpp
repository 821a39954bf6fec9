// The drag exercises inside the whole book: where the pagers place them, what each
// holds, the road of one exercise, and leaving the page while a drag or the line
// redraw is under way.
#include <memory>
#include <string>
#include <vector>

#include "../pages/PageBook.h"
#include "exercises/DragMatchAltExercise.h"
#include "exercises/DragMatchExercise.h"
#include "exercises/GridDropExercise.h"
#include "exercises/GroupSortExercise.h"
#include "exercises/LineMatchExercise.h"
#include "exercises/WrongPopup.h"
#include "platform/Stage.h"

namespace {

// One expected placement: the exercise symbol must stand on this frame of this pager and hold the
// named children. The strings are plain pointers, so they must outlive the list; those from the
// table below are literals.
struct Placed {
    const char* pager;
    int frame;
    const char* symbol;
    std::vector<std::string> children;  // what its row asks of it besides checkBtn, againBtn
};

// Numbers start at zero: row_of("drag", 3) gives drag0, drag1, drag2, and n = 0 gives an empty
// list.
std::vector<std::string> row_of(const std::string& base, int n) {
    std::vector<std::string> out;
    for (int k = 0; k < n; ++k) out.push_back(base + std::to_string(k));
    return out;
}
// The first list is taken by value, so the caller's own list stays as it was; the names of b
// follow those of a.
std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// For exercises with as many targets as items: pairs(2) gives drag0, drag1, drop0, drop1.
std::vector<std::string> pairs(int n) { return join(row_of("drag", n), row_of("drop", n)); }

// Brings two sources together: the pager and frame come from the table here, the children from the
// rows() of the exercise classes. A new row in a class therefore needs an entry in the table and a
// new total in the test below.
std::vector<Placed> placed() {
    std::vector<Placed> out;
    // Frames as the workbook plan lays them out.
    const std::vector<std::pair<const char*, std::pair<const char*, int>>> frames{
        {"Symbol54copy2_229", {"Unit5_A", 14}},  {"Symbol54copy21_266", {"Unit5_A", 16}},
        {"Symbol54copy16_229", {"Unit6_A", 15}}, {"Symbol54copy_160", {"Unit7_A", 13}},
        {"Symbol54copy2_170", {"Unit7_A", 14}},  {"Symbol54copy3_178", {"Unit7_A", 15}},
        {"Symbol54copy3_139", {"Unit8_A", 10}},  {"Symbol54copy3_151", {"Unit8_A", 11}},
        {"Symbol54copy8_336", {"Unit9_A", 9}},   {"Symbol54copy4_349", {"Unit9_A", 11}},
        {"Symbol54copy_360", {"Unit9_A", 13}},   {"Symbol54copy4_173", {"Unit8_A", 12}},
        {"Symbol54copy4_238", {"Unit5_A", 15}},  {"Symbol54copy5_189", {"Unit7_A", 17}},
        {"Symbol54copy5_194", {"Unit6_A", 14}},  {"Symbol53copy15_323", {"Unit9_A", 8}},
        {"Symbol54copy_345", {"Unit9_A", 10}},   {"Symbol54copy6_356", {"Unit9_A", 12}},
    };
    // The comparison goes through std::string so that the text counts and not the address of the
    // literal. A symbol missing from the table gets an empty pager name and frame 0. Both returns
    // must have the same type, which is why the fallback spells out its pair.
    auto where = [&](const std::string& s) {
        for (const auto& [sym, at] : frames)
            if (s == sym) return at;
        return std::pair<const char*, int>{"", 0};
    };
    auto add = [&](const char* symbol, std::vector<std::string> children) {
        const auto [pager, frame] = where(symbol);
        out.push_back({pager, frame, symbol, std::move(children)});
    };
    for (const auto& r : book::DragMatchExercise::rows()) add(r.symbol, pairs(r.items));
    // The item count is one constant of the class here, not a value of the row.
    for (const auto& r : book::DragMatchAltExercise::rows()) add(r.symbol, pairs(book::DragMatchAltExercise::kItems));
    // Items and cells are counted apart, since a grid need not have one cell for each item.
    for (const auto& r : book::GridDropExercise::rows())
        add(r.symbol, join(row_of("drag", r.items), row_of("drop", r.cells)));
    // The ch names carry two digits, 00 to 03 and 10 to 13, which one run of row_of cannot
    // produce, so they are written out.
    for (const auto& r : book::GroupSortExercise::rows())
        add(r.symbol, join(row_of("drag", 8), {"ch00", "ch01", "ch02", "ch03", "ch10", "ch11", "ch12", "ch13"}));
    // read0 is asked for only where the protocol of the row has a question.
    for (const auto& r : book::LineMatchExercise::rows())
        add(r.symbol, r.protocol.question ? join(pairs(r.items), {"read0"}) : pairs(r.items));
    return out;
}

// Adds nothing to PageBook; it gives these tests a suite name of their own.
class DragBook : public PageBook {};

TEST_F(DragBook, EachDragExerciseSitsOnItsFrameInsideThePageCardWithTheChildrenItsRowNames) {
    const auto all = placed();
    // The loop below says nothing about a row that is absent, so the total is checked first: one
    // for each of the 18 table entries.
    EXPECT_EQ(all.size(), 18u);
    for (const Placed& p : all) {
        SCOPED_TRACE(p.symbol);
        const platform::Symbol* pager = h.library().find(p.pager);
        ASSERT_NE(pager, nullptr);
        const platform::Placement* at = nullptr;
        int count = 0;
        for (const auto& pl : pager->placements)
            if (pl.symbol == p.symbol) {
                at = &pl;
                ++count;
            }
        // Exactly one placement is wanted. With none, the pointer read next would be null; with
        // two, it would show only the last.
        ASSERT_EQ(count, 1);
        // First and last are the same frame, so the exercise spans that single frame and no
        // neighbour.
        EXPECT_EQ(at->first, p.frame);
        EXPECT_EQ(at->last, p.frame);
        // The exercise is built on its own, without turning the pager, and set where its placement
        // starts so that its bounds can be measured against the card.
        auto ex = h.stage().make(p.symbol);
        ex->set_position(at->start.x, at->start.y);
        h.stage().root().add_child(ex);
        for (const auto& name : join(p.children, {"checkBtn", "againBtn"})) EXPECT_NE(ex->child(name), nullptr) << name;
        const platform::Rect b = ex->stage_bounds();
        // The card runs from 40 to 1240 across and from 112 to 612 down; touching an edge is
        // allowed.
        EXPECT_GE(b.x, 40);
        EXPECT_GE(b.y, 112);
        EXPECT_LE(b.right(), 1240);
        EXPECT_LE(b.bottom(), 612);
        // Taken off again so that the next exercise does not share the root with this one.
        h.stage().root().remove_child(*ex);
    }
    // The grid of unit 5 also holds four pictures that are no items of its list.
    auto grid = h.stage().make("Symbol54copy4_238");
    for (int k = 8; k < 12; ++k) EXPECT_NE(grid->child("drag" + std::to_string(k)), nullptr);
}

// The road of one exercise. In this book the frame labelled "fr1" of Unit5_A (13) holds
// the multi-select exercise; the drag-match on the next frame, 14, takes the road here.
TEST_F(DragBook, TheRoadOfOneExercise) {
    open(5);
    ASSERT_TRUE(h.press(pager + "/btn1"));
    h.release();
    away();
    ASSERT_EQ(at(pager).current_frame(), 13);
    click(pager + "/next_mc");
    ASSERT_EQ(at(pager).current_frame(), 14);
    const std::string ex = pager + "/exercise";
    // The cast gives null both when nothing is found and when the clip is of another class, so one
    // assertion covers both.
    auto* e = dynamic_cast<book::DragMatchExercise*>(h.find(ex));
    ASSERT_NE(e, nullptr);
    const double x1 = at(ex + "/drag1").x(), y1 = at(ex + "/drag1").y();
    // Balnk true means that the target is free.
    for (const auto& t : e->DropArr) EXPECT_TRUE(t.Balnk);

    ASSERT_TRUE(h.drag(ex + "/drag1", ex + "/drop0"));
    EXPECT_EQ(at(ex + "/drag1").x(), at(ex + "/drop0").x());
    EXPECT_EQ(at(ex + "/drag1").current_frame(), 2);
    h.take_trace();
    const Log heard = click(ex + "/checkBtn");
    EXPECT_EQ(at(ex + "/drag1").x(), x1);
    EXPECT_EQ(at(ex + "/drag1").y(), y1);
    EXPECT_EQ(at(ex + "/drag1").current_frame(), 1);
    // drag1 was dropped on drop0, so its own target, drop1, never held anything and must not be
    // marked as taken by the check.
    EXPECT_TRUE(e->DropArr[1].Balnk);
    // The counter starts at 1, and one failed check brings it to 2.
    EXPECT_EQ(e->counter, 2);
    // The last child is the topmost in display order, so the popup must lie over everything else
    // in the exercise.
    platform::Clip& top = *at(ex).child_at(at(ex).num_children() - 1);
    ASSERT_EQ(top.symbol_name(), "Wrong5a");
    EXPECT_EQ(top.current_frame(), 2);
    EXPECT_FALSE(top.playing());
    // The channel is read back from the last line of the log itself, so the test fixes the two
    // lines and their order, but not the channel number.
    EXPECT_EQ(heard, (Log{"open AllUn/effect/false.mp3",
                          "play AllUn/effect/false.mp3 ch" + std::to_string(channel_of(heard.back()))}));

    click(ex + "/Wrong5a/exitTry");
    // feedBack does not own the popup; expired means that the popup is destroyed and not merely
    // hidden.
    EXPECT_TRUE(e->feedBack.expired());
    EXPECT_EQ(h.find(ex + "/Wrong5a"), nullptr);

    // This item is right, but the other three are not placed, so the check fails again and there
    // is a popup for again to remove.
    ASSERT_TRUE(h.drag(ex + "/drag0", ex + "/drop0"));
    ASSERT_TRUE(h.click(ex + "/checkBtn"));
    away();
    ASSERT_NE(h.find(ex + "/Wrong5a"), nullptr);
    h.take_trace();
    const Log again = click(ex + "/againBtn");
    EXPECT_TRUE(again.empty()) << "again stops no sound";
    EXPECT_EQ(h.find(ex + "/Wrong5a"), nullptr);
    EXPECT_EQ(e->counter, 1);
    // -1 stands for an item on no target; this includes drag0, which the check had left on its
    // right target.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(e->DragArr[static_cast<std::size_t>(k)].dropObj, -1);
    for (const auto& t : e->DropArr) EXPECT_TRUE(t.Balnk);
    EXPECT_EQ(at(ex + "/drag0").current_frame(), 1);
}

TEST_F(DragBook, LeavingThePageInTheMiddleOfADragEndsItCleanly) {
    open(5, 14);
    const std::string ex = pager + "/exercise";
    // A weak handle, since a shared one would keep the exercise alive and spoil the check that it
    // is gone.
    std::weak_ptr<platform::Clip> alive = at(ex).handle();
    h.move_to(platform::Harness::centre_of(at(ex + "/drag2")));
    h.press();
    h.move_to(platform::Point{600, 300});
    // Makes sure a drag is really under way before the page is left.
    ASSERT_NE(h.stage().dragged(), nullptr);
    at(pager).stop_at(15);  // the pager steps on while the item is held
    h.frames(1);
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(h.stage().dragged(), nullptr);
    // The pointer goes on moving and lets go after the item has gone, as a user's hand would.
    h.move_to(platform::Point{700, 400});
    h.release();
    h.frames(2);
    // The root outlives the exercise, so a release handler left on it could still be called after
    // the exercise has gone.
    EXPECT_EQ(h.stage().root().handler_count(platform::EventType::Release), 0u);
    // Both frames use the instance name "exercise", so finding one shows the new clip, while the
    // weak handle tells about the old one.
    EXPECT_NE(h.find(pager + "/exercise"), nullptr) << "the grid of frame 15 came";
}

TEST_F(DragBook, LeavingThePageWithTheLineRedrawOnStopsIt) {
    open(9, 10);
    const std::string ex = pager + "/exercise";
    auto* e = dynamic_cast<book::LineMatchExercise*>(h.find(ex));
    ASSERT_NE(e, nullptr);
    std::weak_ptr<platform::Clip> alive = e->handle();
    ASSERT_TRUE(h.drag(ex + "/drag0", ex + "/drop2"));
    away();
    h.frames(1);
    // Without a redraw running at this point, the rest of the test would prove nothing about
    // stopping it.
    ASSERT_TRUE(e->redrawing());
    click(pager + "/next_mc");
    h.frames(3);
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(at(pager).current_frame(), 11);
    click(pager + "/back_mc");
    // Going back builds a new exercise. The pointer e belongs to the destroyed one and must not be
    // used from here on, so the clip is looked up again.
    auto* again = dynamic_cast<book::LineMatchExercise*>(h.find(ex));
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->redrawing()) << "a new visit starts afresh";
    EXPECT_EQ(again->counter, 1);
}

}  // namespace
