#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Geometry.h"

namespace platform {

enum class GraphicKind { None, Rect, Ellipse, Text, Picture };
enum class TextAlign { Left, Center, Right };

// What a shape, text or picture placement draws, in the clip's own coordinates
// with its top-left corner at the origin.
struct Graphic {
    GraphicKind kind = GraphicKind::None;
    double w = 0;
    double h = 0;
    std::optional<Colour> fill;
    std::optional<Colour> line;
    double line_width = 1;
    double radius = 0;  // rounded corners of a rectangle
    std::string text;
    double size = 20;  // text size in stage pixels
    Colour colour{0, 0, 0, 255};
    TextAlign align = TextAlign::Left;
    bool bold = false;
    std::string picture;  // PNG path relative to the application's folder

    Rect bounds() const { return {0, 0, w, h}; }
};

// The look a placement gives its instance on a frame.
struct Look {
    double x = 0;
    double y = 0;
    double scale_x = 1;
    double scale_y = 1;
    double alpha = 1;
};

struct Placement {
    std::string symbol;  // empty for a shape, text or picture
    std::string name;    // instance name, may be empty
    int first = 1;
    int last = 1;
    Look start;
    std::optional<Look> end;  // simple motion: the look on the last frame
    bool visible = true;
    Graphic graphic;

    bool covers(int frame) const { return frame >= first && frame <= last; }
    Look look_at(int frame) const;
};

struct Symbol {
    std::string name;
    int frames = 1;
    std::map<int, std::string> labels;
    std::set<int> stops;  // frames on which the timeline itself stops the clip
    std::vector<Placement> placements;

    std::optional<int> frame_of(const std::string& label) const;
    // The label of the frame itself or of the nearest labelled frame before it.
    std::string label_in_force(int frame) const;
};

}  // namespace platform
