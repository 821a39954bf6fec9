#include "platform/sdl/ShapeRaster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace platform {
namespace {

std::uint32_t pixel(const ShapeRaster::Image& img, int x, int y) {
    return img.pixels[static_cast<std::size_t>(y) * img.w + x];
}
int alpha(std::uint32_t p) { return static_cast<int>(p >> 24); }
std::uint32_t rgb(std::uint32_t p) { return p & 0xffffffu; }

double covered_area(const ShapeRaster::Image& img) {
    double sum = 0;
    for (auto p : img.pixels) sum += alpha(p) / 255.0;
    return sum;
}

TEST(ShapeRaster, EdgesAreCoveredByTheirShareOfEachPixel) {
    RasterShape s;
    s.kind = RasterShape::Kind::Ellipse;
    s.w = 40;
    s.h = 24;
    s.fill = Colour{0, 0, 255, 255};
    const auto img = ShapeRaster::rasterise(s);
    EXPECT_NEAR(covered_area(img), std::numbers::pi * 20 * 12, 0.005 * std::numbers::pi * 20 * 12);
    EXPECT_EQ(pixel(img, img.pad + 20, img.pad + 12), 0xff0000ffu);
    EXPECT_EQ(alpha(pixel(img, img.pad + 1, img.pad + 1)), 0);

    // A box half a pixel wider than whole pixels: its last column is half covered.
    RasterShape box;
    box.w = 10.5;
    box.h = 10;
    box.rx = box.ry = 2;
    box.fill = Colour{255, 0, 0, 255};
    const auto b = ShapeRaster::rasterise(box);
    EXPECT_NEAR(alpha(pixel(b, b.pad + 10, b.pad + 5)), 128, 2);
    EXPECT_EQ(rgb(pixel(b, b.pad + 10, b.pad + 5)), 0xff0000u);
    EXPECT_EQ(alpha(pixel(b, b.pad + 5, b.pad + 5)), 255);
}

TEST(ShapeRaster, TheStrokeLiesOverTheFillCentredOnTheEdge) {
    RasterShape s;
    s.w = 20;
    s.h = 20;
    s.rx = s.ry = 4;
    s.line = 4;
    s.fill = Colour{255, 255, 255, 255};
    s.stroke = Colour{0, 0, 0, 255};
    const auto img = ShapeRaster::rasterise(s);
    EXPECT_GE(img.pad, 3);
    const int mid = img.pad + 10;
    EXPECT_EQ(pixel(img, img.pad - 2, mid), 0xff000000u);  // outer half of the stroke
    EXPECT_EQ(pixel(img, img.pad + 1, mid), 0xff000000u);  // inner half, over the fill
    EXPECT_EQ(pixel(img, img.pad + 3, mid), 0xffffffffu);  // the fill
    EXPECT_EQ(alpha(pixel(img, img.pad - 3, mid)), 0);     // outside
    EXPECT_EQ(pixel(img, mid, mid), 0xffffffffu);
}

}  // namespace
}  // namespace platform
