#include "platform/sdl/Letterbox.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct Case {
    const char* name;
    int window_w, window_h;
    Rect viewport;
    Point window_point;
    Point stage_point;
};

// The 1280 x 720 stage on a 4:3 screen (bars above and below) and on a very wide one
// (bars left and right).
TEST(Letterbox, KeepsTheAspectAndMapsThePointerBack) {
    const Case cases[] = {
        {"4:3 top-left of the stage", 1440, 1080, {0, 135, 1440, 810}, {0, 135}, {0, 0}},
        {"4:3 middle", 1440, 1080, {0, 135, 1440, 810}, {720, 540}, {640, 360}},
        {"4:3 on the top bar", 1440, 1080, {0, 135, 1440, 810}, {720, 10}, {640, -(125 / 1.125)}},
        {"wide bottom-right", 2560, 1080, {320, 0, 1920, 1080}, {2240, 1080}, {1280, 720}},
        {"wide exit button", 2560, 1080, {320, 0, 1920, 1080}, {320 + 1200 * 1.5, 40 * 1.5}, {1200, 40}},
        {"wide on the left bar", 2560, 1080, {320, 0, 1920, 1080}, {0, 540}, {-320 / 1.5, 360}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Letterbox box(1280, 720, c.window_w, c.window_h);
        EXPECT_DOUBLE_EQ(box.viewport().x, c.viewport.x);
        EXPECT_DOUBLE_EQ(box.viewport().y, c.viewport.y);
        EXPECT_DOUBLE_EQ(box.viewport().w, c.viewport.w);
        EXPECT_DOUBLE_EQ(box.viewport().h, c.viewport.h);
        const Point p = box.to_stage(c.window_point);
        EXPECT_NEAR(p.x, c.stage_point.x, 1e-9);
        EXPECT_NEAR(p.y, c.stage_point.y, 1e-9);
        // Drawing and the pointer agree: the stage point goes back to the same pixel.
        const Point back = box.to_window().apply(p);
        EXPECT_NEAR(back.x, c.window_point.x, 1e-9);
        EXPECT_NEAR(back.y, c.window_point.y, 1e-9);
    }
}

TEST(Letterbox, AnOddRemainderLeavesWholePixelBars) {
    const Letterbox box(1280, 720, 1281, 1000);
    EXPECT_DOUBLE_EQ(box.viewport().x, 0);
    EXPECT_DOUBLE_EQ(box.viewport().w, 1281);
    EXPECT_DOUBLE_EQ(box.viewport().y, std::floor((1000 - box.viewport().h) / 2));
}

}  // namespace
}  // namespace platform
