#pragma once

#include <string>

#include "platform/Symbol.h"

typedef struct _TTF_Font TTF_Font;

namespace platform {

// How a text placement is set on screen: which DejaVu face, at how many pixels, wrapped
// at which width. The renderer draws with these rules; a TextLayout object also measures
// a text exactly as the renderer would draw it, so the book's content can be checked
// against the boxes it is drawn in without a window.
class TextLayout {
public:
    static const char* font_file(bool bold);
    // The pixel size of a text drawn at vertical scale `sy`; below 1 it is not drawn.
    static int pixel_size(const Graphic& g, double sy);
    // The wrap width in pixels at vertical scale `sy`; 0 for a text that never wraps.
    static int wrap_width(const Graphic& g, double sy);

    // The size of the image the renderer makes for `text`: its widest line and the
    // height of all its lines, in pixels.
    struct Extent {
        int w = 0;
        int h = 0;
    };

    TextLayout();
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    bool ready() const { return regular_ != nullptr; }
    // The text as drawn, wrapped at `wrap` pixels (0: one line whatever its length).
    Extent measure(const std::string& text, bool bold, int px, int wrap);
    // The text on one line, unwrapped.
    Extent one_line(const std::string& text, bool bold, int px);
    // The height of one line of the face at `px`.
    int line_height(bool bold, int px);

private:
    TTF_Font* face(bool bold, int px);

    TTF_Font* regular_ = nullptr;
    TTF_Font* bold_ = nullptr;
    int regular_px_ = 20, bold_px_ = 20;
    bool ttf_ready_ = false;
};

}  // namespace platform
