/*
 * Opens the two font faces once, then answers size questions about text from them. Each measuring
 * method first asks face() for a font at the wanted pixel size, so the faces and their remembered
 * sizes are state shared by all calls. Without a usable font the results are zero extents and
 * heights rather than errors.
 */
#include "platform/sdl/TextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace platform {

const char* TextLayout::font_file(bool bold) {
    return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

int TextLayout::pixel_size(const Graphic& g, double sy) { return static_cast<int>(std::lround(g.size * std::abs(sy))); }

// A box of no width gives 0, which means no wrapping; the floor of 1 keeps a very narrow box from
// rounding down to that same 0.
int TextLayout::wrap_width(const Graphic& g, double sy) {
    // The text is laid out at the vertical scale; a different horizontal scale stretches it.
    return g.w > 0 ? std::max(1, static_cast<int>(std::lround(g.w * std::abs(sy)))) : 0;
}

TextLayout::TextLayout() {
    ttf_ready_ = TTF_Init() == 0;
    if (!ttf_ready_) return;
    regular_ = TTF_OpenFont(font_file(false), regular_px_);
    bold_ = TTF_OpenFont(font_file(true), bold_px_);
}

TextLayout::~TextLayout() {
    if (regular_) TTF_CloseFont(regular_);
    if (bold_) TTF_CloseFont(bold_);
    if (ttf_ready_) TTF_Quit();
}

TTF_Font* TextLayout::face(bool bold, int px) {
    TTF_Font* f = bold && bold_ ? bold_ : regular_;
    if (!f) return nullptr;
    // The remembered size belongs to the face really chosen: a bold request served by the regular
    // face must update regular_px_.
    int& font_px = f == bold_ ? bold_px_ : regular_px_;
    if (font_px != px) {
        TTF_SetFontSize(f, px);
        font_px = px;
    }
    return f;
}

TextLayout::Extent TextLayout::measure(const std::string& text, bool bold, int px, int wrap) {
    TTF_Font* f = face(bold, px);
    if (!f || text.empty()) return {};
    // The text is really rendered and the image thrown away, so the line breaks are SDL_ttf's own.
    SDL_Surface* s =
        TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrap));
    if (!s) return {};
    const Extent e{s->w, s->h};
    SDL_FreeSurface(s);
    return e;
}

TextLayout::Extent TextLayout::one_line(const std::string& text, bool bold, int px) {
    TTF_Font* f = face(bold, px);
    Extent e;
    if (f && !text.empty()) TTF_SizeUTF8(f, text.c_str(), &e.w, &e.h);
    return e;
}

int TextLayout::line_height(bool bold, int px) {
    TTF_Font* f = face(bold, px);
    return f ? TTF_FontLineSkip(f) : 0;
}

}  // namespace platform
