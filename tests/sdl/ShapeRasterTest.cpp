/*
 * Checks the images that shapes are rasterised into, pixel by pixel and without SDL. The tests
 * cover the smoothing of edges, the place of the stroke, the split of an image into plain blocks
 * and a rim, and the rasterising of just a part. The last two take the whole image from
 * rasterise() as the truth and compare the split or the part with it. A shape's own corner lies at
 * img.pad, img.pad, as the image has a margin around it.
 */
#include "platform/sdl/ShapeRaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace platform {
namespace {

// Rows follow each other without gaps, and x and y count from the image's corner, margin included.
std::uint32_t pixel(const ShapeRaster::Image& img, int x, int y) {
    return img.pixels[static_cast<std::size_t>(y) * img.w + x];
}
int alpha(std::uint32_t p) { return static_cast<int>(p >> 24); }
std::uint32_t rgb(std::uint32_t p) { return p & 0xffffffu; }

// A pixel counts by its alpha, a half covered one as 0.5, so the sum is the shape's area in pixels
// as long as its colour is opaque.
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
    // Half axes of 20 and 12 give an area of about 754; half a percent allows an error of less
    // than 4 pixels.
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
    // Column 10 is covered from 10 to 10.5, so its alpha is about 127.5. Row 5 keeps clear of the
    // rounded corners.
    EXPECT_NEAR(alpha(pixel(b, b.pad + 10, b.pad + 5)), 128, 2);
    // The colour stays full red at half alpha: the pixels are not premultiplied.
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
    // Two pixels of the stroke lie outside the edge. The third leaves a clear column, and keeps
    // img.pad - 3 below inside the image.
    EXPECT_GE(img.pad, 3);
    const int mid = img.pad + 10;
    EXPECT_EQ(pixel(img, img.pad - 2, mid), 0xff000000u);  // outer half of the stroke
    EXPECT_EQ(pixel(img, img.pad + 1, mid), 0xff000000u);  // inner half, over the fill
    EXPECT_EQ(pixel(img, img.pad + 3, mid), 0xffffffffu);  // the fill
    EXPECT_EQ(alpha(pixel(img, img.pad - 3, mid)), 0);     // outside
    EXPECT_EQ(pixel(img, mid, mid), 0xffffffffu);
}

// Each shape's split, put back together, is its image again: every pixel that shows lies
// in exactly one block or piece, the insides are the opaque fill, and the pieces hold the
// image's own pixels.
TEST(ShapeRaster, ASplitPutBackTogetherIsTheImage) {
    struct Case {
        RasterShape::Kind kind;
        double w, h, r, line;
        double inside_share;  // at least this share of the image's area is filled inside
    };
    const Case cases[] = {
        {RasterShape::Kind::RoundedRect, 1180, 490, 14, 2, 0.9},
        {RasterShape::Kind::RoundedRect, 300.5, 120.25, 20, 0, 0.8},
        {RasterShape::Kind::RoundedRect, 60, 40, 30, 3, 0.2},  // corners that meet: nothing straight
        {RasterShape::Kind::RoundedRect, 14, 40, 7, 0, 0.0},   // narrower than any inside
        {RasterShape::Kind::Ellipse, 1000, 420, 0, 0, 0.55},
        {RasterShape::Kind::Ellipse, 200, 200, 0, 4, 0.45},
        {RasterShape::Kind::Ellipse, 12, 10, 0, 0, 0.0},  // narrower than any inside
    };
    const Colour fill{0x9f, 0xd3, 0x9b, 255};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        RasterShape s;
        s.kind = c.kind;
        s.w = c.w;
        s.h = c.h;
        s.rx = s.ry = c.r;
        s.fill = fill;
        if (c.line > 0) {
            s.line = c.line;
            s.stroke = Colour{0x33, 0x66, 0x99, 255};
        }
        const auto img = ShapeRaster::rasterise(s);
        // The fill as an ARGB pixel. Blocks carry no pixels of their own, so this value has to
        // match the fill exactly.
        const std::uint32_t opaque = 0xff9fd39bu;
        const auto split = ShapeRaster::split(img, opaque);

        // How often each pixel is covered by a block or a piece; both give their place in image
        // coordinates.
        std::vector<int> times(img.pixels.size(), 0);
        std::vector<std::uint32_t> rebuilt(img.pixels.size(), 0);
        double inside = 0;
        for (const auto& b : split.inside) {
            inside += static_cast<double>(b.w) * b.h;
            for (int y = b.y; y < b.y + b.h; ++y)
                for (int x = b.x; x < b.x + b.w; ++x) {
                    ++times[y * img.w + x];
                    rebuilt[y * img.w + x] = opaque;
                }
        }
        for (const auto& p : split.rim) {
            // Checked before the loop below, which indexes the piece's pixels by its width and
            // height.
            ASSERT_EQ(p.pixels.size(), static_cast<std::size_t>(p.at.w) * p.at.h);
            for (int y = 0; y < p.at.h; ++y)
                for (int x = 0; x < p.at.w; ++x) {
                    const int at = (p.at.y + y) * img.w + p.at.x + x;
                    ++times[at];
                    rebuilt[at] = p.pixels[y * p.at.w + x];
                }
        }
        int missing = 0, twice = 0;
        for (std::size_t i = 0; i < img.pixels.size(); ++i) {
            // Only pixels that show must be covered; fully clear ones may be left out of the
            // split.
            missing += alpha(img.pixels[i]) > 0 && times[i] == 0;
            twice += times[i] > 1;
        }
        EXPECT_EQ(missing, 0);
        EXPECT_EQ(twice, 0);
        for (std::size_t i = 0; i < img.pixels.size(); ++i) {
            if (times[i]) {
                // An ASSERT, so that a wrong split reports its first bad pixel and not thousands
                // of them.
                ASSERT_EQ(rebuilt[i], img.pixels[i]) << "pixel " << i % img.w << ", " << i / img.w;
            }
        }
        // The share is of the whole image, margin included. The largest single rectangle in an
        // ellipse fills half of its box, so the 0.55 asked of the 1000 x 420 ellipse takes more
        // than one block.
        EXPECT_GE(inside, c.inside_share * img.w * img.h);
        if (c.inside_share == 0) {
            EXPECT_TRUE(split.inside.empty());
        }
    }
}

// A part of a shape's image holds the very pixels the whole image holds there, wherever
// the part lies (across an edge, past the image's end, inside the fill).
TEST(ShapeRaster, APartHoldsTheWholeImagesPixels) {
    // Broken sizes put the edges between pixels, and the see-through stroke lets the fill show
    // through, so smoothing and blending must both agree.
    RasterShape s;
    s.kind = RasterShape::Kind::Ellipse;
    s.w = 301.3;
    s.h = 180.6;
    s.line = 5.5;
    s.fill = Colour{0x9f, 0xd3, 0x9b, 255};
    s.stroke = Colour{0x33, 0x66, 0x99, 200};
    RasterShape card = s;
    card.kind = RasterShape::Kind::RoundedRect;
    card.rx = card.ry = 24.5;
    const ShapeRaster::Part parts[] = {
        {0, 0, 40, 30}, {100, 60, 50, 40}, {280, 150, 200, 200}, {-20, 70, 60, 10}, {3, 87, 400, 1},
    };
    for (const RasterShape& shape : {s, card}) {
        const auto whole = ShapeRaster::rasterise(shape);
        for (const auto& part : parts) {
            SCOPED_TRACE(testing::Message() << "part at " << part.x << ", " << part.y);
            const auto img = ShapeRaster::rasterise(shape, part);
            // A part is cut to the image: the one from -20 with a width of 60 starts at 0 and is
            // 40 wide. The image's x and y say where it starts.
            const auto x0 = std::max<std::int64_t>(part.x, 0), y0 = std::max<std::int64_t>(part.y, 0);
            ASSERT_EQ(img.x, x0);
            ASSERT_EQ(img.y, y0);
            ASSERT_EQ(img.w, std::min<std::int64_t>(part.x + part.w, whole.w) - x0);
            ASSERT_EQ(img.h, std::min<std::int64_t>(part.y + part.h, whole.h) - y0);
            // Differences are counted first, so that a bad part gives one failure instead of one
            // for each pixel.
            int differing = 0;
            for (int y = 0; y < img.h; ++y)
                for (int x = 0; x < img.w; ++x) differing += pixel(img, x, y) != pixel(whole, x0 + x, y0 + y);
            EXPECT_EQ(differing, 0);
        }
    }
}

}  // namespace
}  // namespace platform
