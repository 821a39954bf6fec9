/*
 * Checks how positions, scales and nesting turn into rectangles, and what hit tests and sizes make
 * of them. The tests build small clip trees by hand on an empty root screen, so each expected
 * number can be worked out from the 10 x 10 box and the scales above it. Bounds are asked for in a
 * parent's, an ancestor's and the stage's space.
 */
#include <gtest/gtest.h>

#include "Fixture.h"

using namespace platform;
using namespace platform_test;

namespace {

// Root is left empty, so the only things on screen are the clips a test adds. Box spans 0..10 on
// both axes, which makes its scale a tenth of its width.
const std::string kBoxes = book(R"(
    "Box": {"placements": [{"kind": "rect", "w": 10, "h": 10, "fill": "#000000"}]},
    "Root": {}
)");

void expect_rect(const Rect& r, Rect want) {
    EXPECT_DOUBLE_EQ(r.x, want.x);
    EXPECT_DOUBLE_EQ(r.y, want.y);
    EXPECT_DOUBLE_EQ(r.w, want.w);
    EXPECT_DOUBLE_EQ(r.h, want.h);
}

}  // namespace

TEST(Geometry, HitTestIsAnOverlapOfPositiveAreaInStageSpaceUnderScaleAndNesting) {
    // a: a 10 x 10 box at the origin of the root screen, scaled by a_scale.
    // b: a box at b_at inside a holder at (100, 0) scaled by holder_scale, b itself scaled by b_scale.
    struct Row {
        const char* what;
        double a_scale;
        double holder_scale;
        Point b_at;
        double b_scale;
        bool hit;
    };
    // b's left edge on the stage is 100 + holder_scale * b_at.x. In the half-size holder -190
    // gives 5, inside a's 0..10, while -180 gives 10, which only touches. In the double holder -54
    // gives -8, and b is 20 wide there, so it reaches to 12 and covers a.
    const Row rows[] = {
        {"touching on the right edge", 1, 1, {-90, 0}, 1, false},
        {"overlapping by half a pixel", 1, 1, {-90.5, 0}, 1, true},
        {"touching on the bottom edge", 1, 1, {-100, 10}, 1, false},
        {"touching at a corner", 1, 1, {-90, 10}, 1, false},
        {"small inside large", 1, 1, {-95, 5}, 0.1, true},
        {"a scaled up to meet b", 2, 1, {-80, 0}, 1, false},
        {"a scaled up past b", 2, 1, {-81, 0}, 1, true},
        {"b in a half-size holder, overlapping", 1, 0.5, {-190, 0}, 1, true},
        {"b in a half-size holder, touching", 1, 0.5, {-180, 0}, 1, false},
        {"b in a double holder, far", 1, 2, {-40, 0}, 1, false},
        {"b in a double holder, reaching back", 1, 2, {-54, 0}, 1, true},
        {"b flattened to no width", 1, 1, {-95, 5}, 0, false},
    };
    // Each row starts a new harness, so no clip from an earlier row is left on the stage.
    for (const Row& row : rows) {
        auto h = Harness::from_json(kBoxes);
        Clip& root = h.start();
        auto a = h.stage().make("Box");
        a->set_scale_x(row.a_scale);
        a->set_scale_y(row.a_scale);
        root.add_child(a);
        auto holder = h.stage().make_empty();
        holder->set_position(100, 0);
        holder->set_scale_x(row.holder_scale);
        holder->set_scale_y(row.holder_scale);
        root.add_child(holder);
        auto b = h.stage().make("Box");
        b->set_position(row.b_at.x, row.b_at.y);
        b->set_scale_x(row.b_scale);
        b->set_scale_y(row.b_scale);
        holder->add_child(b);
        // Asked both ways, because the answer must not depend on which clip does the asking.
        EXPECT_EQ(a->hit_test(*b), row.hit) << row.what;
        EXPECT_EQ(b->hit_test(*a), row.hit) << row.what;
    }
}

TEST(Geometry, SettingWidthOrHeightSetsTheScaleInTheParentsCoordinates) {
    auto h = Harness::from_json(kBoxes);
    Clip& root = h.start();
    root.set_scale_x(3);  // an ancestor's scale does not count
    auto box = h.stage().make("Box");
    root.add_child(box);

    box->set_width(25);
    // The box's own width is 10, so a width of 25 needs a scale of 2.5.
    EXPECT_DOUBLE_EQ(box->scale_x(), 2.5);
    EXPECT_DOUBLE_EQ(box->width(), 25);
    box->set_height(5);
    EXPECT_DOUBLE_EQ(box->scale_y(), 0.5);
    EXPECT_DOUBLE_EQ(box->height(), 5);
    // Only here does the root's scale come in: 25 * 3 = 75.
    EXPECT_DOUBLE_EQ(box->stage_bounds().w, 75);

    auto empty = h.stage().make_empty();
    empty->set_width(50);
    EXPECT_DOUBLE_EQ(empty->scale_x(), 1) << "an empty clip has no width to scale";
}

TEST(Geometry, BoundsInAnAncestorsSpaceAndOnTheStage) {
    auto h = Harness::from_json(kBoxes);
    Clip& root = h.start();
    auto outer = h.stage().make_empty();
    outer->set_position(100, 20);
    outer->set_scale_x(2);
    outer->set_scale_y(2);
    root.add_child(outer);
    auto inner = h.stage().make_empty();
    inner->set_position(10, 5);
    inner->set_scale_x(0.5);
    inner->set_scale_y(0.5);
    outer->add_child(inner);
    auto box = h.stage().make("Box");
    box->set_position(4, 6);
    inner->add_child(box);

    expect_rect(box->bounds_in(inner.get()), {4, 6, 10, 10});
    // Inner's scale and then its position are applied: 10 + 4 * 0.5 = 12 and 5 + 6 * 0.5 = 8, with
    // the size halved to 5.
    expect_rect(box->bounds_in(outer.get()), {12, 8, 5, 5});
    // Outer then doubles that and moves it: 100 + 2 * 12 = 124 and 20 + 2 * 8 = 36. The two scales
    // cancel out, so the size is 10 again.
    expect_rect(box->stage_bounds(), {124, 36, 10, 10});
    expect_rect(box->bounds_in(&root), {124, 36, 10, 10});
    expect_rect(outer->stage_bounds(), {124, 36, 10, 10});  // a parent's bounds hold its children

    box->set_visible(false);
    EXPECT_TRUE(outer->stage_bounds().empty()) << "only what is shown counts";
}

TEST(Geometry, DrawnLinesCountTowardsTheBounds) {
    auto h = Harness::from_json(kBoxes);
    h.start();
    auto layer = h.stage().make_empty();
    layer->draw_line_style(2, 0xff0000);
    layer->draw_move_to(10, 10);
    layer->draw_line_to(30, 10);
    ASSERT_EQ(layer->lines().size(), 1u);
    // The colour is given as 0xRRGGBB without an opacity, and the line comes out fully opaque.
    EXPECT_EQ(layer->lines()[0].colour, (Colour{255, 0, 0, 255}));
    expect_rect(layer->stage_bounds(), {9, 9, 22, 2});
    layer->draw_clear();
    EXPECT_TRUE(layer->stage_bounds().empty());
}
