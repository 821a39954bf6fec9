/*
 * Checks the easing curves as plain functions of progress, then the lookup from a name to a curve.
 * End values and clamping are compared exactly, and the shape between them against values worked
 * out from the formulas in the table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/Easing.h"

using namespace platform;

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (EasingFn ease : {ease_linear, ease_out_elastic, ease_in}) {
        EXPECT_EQ(ease(0.0), 0.0);
        EXPECT_EQ(ease(1.0), 1.0);
        EXPECT_EQ(ease(-0.5), 0.0) << "progress outside 0..1 is held at the ends";
        EXPECT_EQ(ease(1.5), 1.0);
    }
}

TEST(Easing, TheCurvesShape) {
    struct Row {
        double t;
        double elastic;  // 2^(-10t) * sin((10t - 0.75) * 2pi/3) + 1
        double in;       // t^2
    };
    // At t = 0.1 the elastic formula gives 2^-1 * sin(0.25 * 2pi/3) + 1 = 0.5 * 0.5 + 1 = 1.25,
    // already past the end value.
    const Row rows[] = {
        {0.1, 1.25, 0.01},
        {0.25, 1.0 + std::pow(2.0, -2.5) * std::sin(1.75 * 2 * std::numbers::pi / 3), 0.0625},
        {0.5, 1.0 + std::pow(2.0, -5.0) * std::sin(4.25 * 2 * std::numbers::pi / 3), 0.25},
        {0.9, 1.0 + std::pow(2.0, -9.0) * std::sin(8.25 * 2 * std::numbers::pi / 3), 0.81},
    };
    for (const Row& row : rows) {
        EXPECT_NEAR(ease_out_elastic(row.t), row.elastic, 1e-12) << row.t;
        EXPECT_DOUBLE_EQ(ease_in(row.t), row.in) << row.t;
        EXPECT_LT(ease_in(row.t), ease_linear(row.t)) << "ease-in lags behind linear at " << row.t;
    }
    EXPECT_GT(ease_out_elastic(0.1), 1.0) << "the elastic curve overshoots early";
}

TEST(Easing, NamesAreMatchedWithoutRegardToCase) {
    struct Row {
        const char* name;
        EasingFn want;
    };
    // Function pointers are compared. An empty or unknown name falls back to linear, and "easeinx"
    // shows that a matching prefix is not enough.
    for (Row row :
         {Row{"easeoutelastic", ease_out_elastic}, Row{"EaseOutElastic", ease_out_elastic},
          Row{"EASEOUTELASTIC", ease_out_elastic}, Row{"easeIN", ease_in}, Row{"easein", ease_in},
          Row{"EaseIn", ease_in}, Row{"", ease_linear}, Row{"bounce", ease_linear}, Row{"easeinx", ease_linear}}) {
        EXPECT_EQ(easing_by_name(row.name), row.want) << row.name;
    }
}
