#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Geometry.h"

namespace platform {

// A rounded rectangle or an ellipse at its size on screen, with its fill and its stroke
// (centred on the edge), in window pixels.
struct RasterShape {
    enum class Kind { RoundedRect, Ellipse };
    Kind kind = Kind::RoundedRect;
    double w = 0, h = 0;    // the shape's box
    double rx = 0, ry = 0;  // corner radii of a rounded rectangle
    double line = 0;        // stroke width; no stroke when 0 or without a colour
    std::optional<Colour> fill;
    std::optional<Colour> stroke;
};

// Rasterises a shape into straight-alpha 0xAARRGGBB pixels with smooth edges: each pixel
// is covered exactly across and sampled at several heights down. This does on the CPU,
// once per size, what a triangle mesh would cost on every frame in the software renderer;
// the result is drawn as one texture.
class ShapeRaster {
public:
    // The whole image's size: the shape's box starts at (pad, pad), with room around it for
    // the stroke and the soft edge. Wide integers: a shape may be far larger than any screen.
    struct Extent {
        std::int64_t w = 0, h = 0, pad = 0;
        bool empty() const { return w <= 0 || h <= 0; }
    };
    static Extent extent(const RasterShape& shape);

    // A rectangle of the whole image, in its pixels.
    struct Part {
        std::int64_t x = 0, y = 0, w = 0, h = 0;
        bool contains(const Part& o) const { return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h; }
        bool operator==(const Part&) const = default;
    };

    // The image of a part of the shape's whole image (or of all of it): what lies outside
    // the part is never computed, so a shape far larger than the screen costs what its part does.
    struct Image {
        int w = 0, h = 0;
        int pad = 0;                // the whole image's, where it fits an int
        std::int64_t x = 0, y = 0;  // where the part lies in the whole image
        std::vector<std::uint32_t> pixels;
    };
    static Image rasterise(const RasterShape& shape);
    // The part is cut to the whole image; it must be small enough to be held.
    static Image rasterise(const RasterShape& shape, Part part);

    // A block of an image, in its pixels.
    struct Block {
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const Block&) const = default;
    };
    // An image cut into the blocks that are all one opaque colour, which can be filled
    // without blending, and the pieces of the rim around them, which must be blended.
    // Together they hold every pixel that is not fully transparent, each exactly once.
    struct Split {
        std::vector<Block> inside;
        struct Piece {
            Block at;
            std::vector<std::uint32_t> pixels;
        };
        std::vector<Piece> rim;
    };
    // Cuts a convex shape's image along its rows into bands, each one inside block between
    // a left and a right piece (or one piece where no row has an inside). `opaque` is the
    // pixel value of the inside (the fill at full alpha).
    static Split split(const Image& img, std::uint32_t opaque);

    // Narrower opaque runs are left in the rim: filling them apart saves nothing.
    static constexpr int kMinInside = 16;
    // Rows share a band while at most this many of their opaque pixels fall outside its
    // inside and are blended: about what one more band's three draws cost in the software
    // renderer.
    static constexpr long kBandWaste = 3000;

    // Rows sampled per pixel.
    static constexpr int kSubRows = 5;
};

}  // namespace platform
