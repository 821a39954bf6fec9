// Every screen of the book comes to rest by itself: once its animations have played, the
// stage has nothing left that moves and further frames change nothing drawn, so the
// desktop loop sleeps on it. A clip that plays on for ever, or a per-frame callback that
// keeps redrawing, would keep a core busy on a screen that looks still.
#include <string>
#include <vector>

#include "BookFixture.h"

namespace {

struct Pager {
    int position;
    std::string symbol;
    int frames;
};

const Pager kPagers[] = {
    {0, "Unit5_A", 26}, {1, "Unit6_A", 24}, {2, "Unit7_A", 24}, {3, "Unit8_A", 22}, {4, "Unit9_A", 20},
};

class StillBookTest : public BookFixture {
protected:
    // After `settle_ms` of frames nothing moves and a few more frames draw nothing new.
    ::testing::AssertionResult comes_to_rest(double settle_ms = 3000) {
        h.wait_ms(settle_ms);
        platform::Stage& stage = h.stage();
        if (stage.animating()) {
            // Name what still plays, so a failure says where to look.
            std::string playing;
            std::vector<platform::Clip*> stack{&stage.root()};
            while (!stack.empty()) {
                platform::Clip* c = stack.back();
                stack.pop_back();
                if (c->playing() && c->total_frames() > 1) playing += " " + h.path_of(*c);
                for (std::size_t i = 0; i < c->num_children(); ++i) stack.push_back(c->child_at(i));
            }
            return ::testing::AssertionFailure() << "still moving after " << settle_ms << " ms; playing:" << playing
                                                 << "; tweens: " << stage.tween_count();
        }
        stage.take_dirty();
        h.frames(3);
        if (stage.take_dirty()) return ::testing::AssertionFailure() << "frames with nothing moving changed the screen";
        return ::testing::AssertionSuccess();
    }
};

}  // namespace

TEST_F(StillBookTest, TheIntroTheMenuAndEveryPageOfEveryUnitComeToRest) {
    EXPECT_TRUE(comes_to_rest(7000)) << "the intro";
    to_menu();
    EXPECT_TRUE(comes_to_rest()) << "the units menu";
    for (const Pager& p : kPagers) {
        SCOPED_TRACE(p.symbol);
        const std::string pager = open_unit(p.position, p.symbol);
        EXPECT_TRUE(comes_to_rest()) << "page 1";
        for (int f = 2; f <= p.frames; ++f) {
            ASSERT_TRUE(click_next(pager));
            ASSERT_EQ(at(pager).current_frame(), f);
            pointer_away();
            EXPECT_TRUE(comes_to_rest()) << "page " << f;
        }
        ASSERT_TRUE(h.press(std::string(kHost) + "/home_btn"));
        h.release();
        pointer_away();
    }
}
