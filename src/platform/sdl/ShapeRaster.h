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
    struct Image {
        int w = 0, h = 0;
        int pad = 0;  // the shape's box starts at (pad, pad): room for the stroke and the soft edge
        std::vector<std::uint32_t> pixels;
    };

    static Image rasterise(const RasterShape& shape);

    // Rows sampled per pixel.
    static constexpr int kSubRows = 5;
};

}  // namespace platform
