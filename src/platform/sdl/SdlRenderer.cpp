#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <numbers>

#include "platform/Clip.h"
#include "platform/Library.h"
#include "platform/RegularFile.h"
#include "platform/sdl/TextLayout.h"

namespace platform {

namespace {

// Width of the soft edge of line meshes, in window pixels: enough to hide the stair steps.
constexpr double kFeather = 1.0;
// Shape images of at least this many pixels are kept as an opaque inside and a blended
// rim. SDL fills without blending only about twice as fast as it blends (and slower per
// pixel for small fills), while each piece is a draw of its own: measured in the software
// renderer, a whole card image of 61 000 pixels draws in 67 us against 68 us split, one of
// 108 000 in 114 us against 109 us, one of 425 000 in 479 us against 245 us; for ellipses
// the two meet at about 120 000 pixels.
constexpr int kSplitArea = 100000;
// Opaque blocks smaller than this are not used to leave out what lies under them.
constexpr int kMinOccluder = 64 * 64;
// A shape's image is rasterised whole while it holds at most this many times the
// viewport's pixels: a shape partly off screen (the intro's hills rising) is then made once
// and moved, not made again each frame. A larger one is rasterised around the view only,
// with this share of the viewport's size as a margin on each side, so that a slow move
// does not make it again each frame either.
constexpr double kWholeShare = 4;
constexpr double kViewMargin = 0.25;
// Rectangles and lines are cut this far outside the viewport: far enough that nothing
// drawn today is touched, near enough for SDL's fixed-point arithmetic.
constexpr double kNearMargin = 1 << 14;
// Beyond this many pixels a place is not held to a fraction of a pixel; nothing so far
// off is drawn.
constexpr double kFarthest = 1125899906842624.0;  // 2^50

struct Vec {
    double x = 0, y = 0;
};

Vec normalised(Vec v) {
    const double len = std::hypot(v.x, v.y);
    return len > 0 ? Vec{v.x / len, v.y / len} : Vec{1, 0};
}

// A closed convex path in window pixels with an outward unit normal at each point.
struct Outline {
    std::vector<Vec> points;
    std::vector<Vec> normals;
    void add(Vec p, Vec n) {
        points.push_back(p);
        normals.push_back(n);
    }
};

// Segments for an arc of `span` radians and radius r pixels, so that no chord strays
// more than a quarter pixel from the true curve.
int arc_segments(double r, double span) {
    if (r <= 0.5) return 2;
    const double step = 2 * std::acos(std::max(-1.0, 1 - 0.25 / r));
    // Clamped as a double: for a huge radius the step comes out as nothing.
    return static_cast<int>(step > 0 ? std::clamp(std::ceil(span / step), 2.0, 256.0) : 256.0);
}

// A straight line of a width with round ends, as one convex path.
Outline capsule_outline(Vec a, Vec b, double half_width) {
    const Vec d = (a.x == b.x && a.y == b.y) ? Vec{1, 0} : normalised({b.x - a.x, b.y - a.y});
    const double base = std::atan2(d.y, d.x);
    const int n = std::max(2, arc_segments(half_width, std::numbers::pi));
    Outline o;
    auto cap = [&](Vec c, double from) {
        for (int i = 0; i <= n; ++i) {
            const double t = from + std::numbers::pi * i / n;
            const Vec dir{std::cos(t), std::sin(t)};
            o.add({c.x + half_width * dir.x, c.y + half_width * dir.y}, dir);
        }
    };
    cap(b, base - std::numbers::pi / 2);
    cap(a, base + std::numbers::pi / 2);
    return o;
}

SDL_Color sdl_colour(Colour c, double alpha_factor = 1.0) {
    return {c.r, c.g, c.b, static_cast<std::uint8_t>(std::lround(c.a * std::clamp(alpha_factor, 0.0, 1.0)))};
}

// Triangles gathered for one SDL_RenderGeometry call, held in doubles until they are drawn.
class Mesh {
public:
    // The inside of an outline, pulled in by `inset` pixels along the normals.
    void fan(const Outline& o, double inset, SDL_Color c) {
        if (o.points.size() < 3) return;
        Vec centre;
        for (const auto& p : o.points) centre = {centre.x + p.x, centre.y + p.y};
        centre = {centre.x / o.points.size(), centre.y / o.points.size()};
        const int mid = vertex(centre, c);
        const int first = static_cast<int>(vertices_.size());
        for (std::size_t i = 0; i < o.points.size(); ++i)
            vertex({o.points[i].x - o.normals[i].x * inset, o.points[i].y - o.normals[i].y * inset}, c);
        const int n = static_cast<int>(o.points.size());
        for (int i = 0; i < n; ++i) triangle(mid, first + i, first + (i + 1) % n);
    }

    // The ring between offsets d0 and d1 along the normals, its colour blending from c0 to c1.
    void band(const Outline& o, double d0, SDL_Color c0, double d1, SDL_Color c1) {
        const int n = static_cast<int>(o.points.size());
        if (n < 2) return;
        const int first = static_cast<int>(vertices_.size());
        for (int i = 0; i < n; ++i) {
            const Vec p = o.points[i], nn = o.normals[i];
            vertex({p.x + nn.x * d0, p.y + nn.y * d0}, c0);
            vertex({p.x + nn.x * d1, p.y + nn.y * d1}, c1);
        }
        for (int i = 0; i < n; ++i) {
            const int a0 = first + 2 * i, a1 = a0 + 1;
            const int b0 = first + 2 * ((i + 1) % n), b1 = b0 + 1;
            triangle(a0, a1, b1);
            triangle(a0, b1, b0);
        }
    }

    // A filled shape with a soft edge.
    void fill(const Outline& o, SDL_Color c) {
        SDL_Color clear = c;
        clear.a = 0;
        fan(o, kFeather / 2, c);
        band(o, -kFeather / 2, c, kFeather / 2, clear);
    }

    // Draws the triangles; those reaching outside `near` are first cut to `cut` (which
    // holds the viewport), their colours carried along the cut edges.
    void draw(SDL_Renderer* r, const Rect& near, const Rect& cut) const {
        if (indices_.empty()) return;
        auto inside = [&near](const Corner& v) {
            return v.p.x >= near.x && v.p.x <= near.right() && v.p.y >= near.y && v.p.y <= near.bottom();
        };
        std::vector<SDL_Vertex> out;
        std::vector<int> indices;
        const bool all_near = std::all_of(vertices_.begin(), vertices_.end(), inside);
        if (all_near) {
            out.reserve(vertices_.size());
            for (const Corner& v : vertices_) out.push_back(sdl_vertex(v));
            indices = indices_;
        } else {
            for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
                const Corner t[3] = {vertices_[indices_[i]], vertices_[indices_[i + 1]], vertices_[indices_[i + 2]]};
                if (inside(t[0]) && inside(t[1]) && inside(t[2])) {
                    for (const Corner& v : t) {
                        indices.push_back(static_cast<int>(out.size()));
                        out.push_back(sdl_vertex(v));
                    }
                    continue;
                }
                const std::vector<Corner> poly = clipped({t[0], t[1], t[2]}, cut);
                if (poly.size() < 3) continue;
                const int first = static_cast<int>(out.size());
                for (const Corner& v : poly) out.push_back(sdl_vertex(v));
                for (int k = 1; k + 1 < static_cast<int>(poly.size()); ++k) {
                    indices.push_back(first);
                    indices.push_back(first + k);
                    indices.push_back(first + k + 1);
                }
            }
        }
        if (indices.empty()) return;
        SDL_RenderGeometry(r, nullptr, out.data(), static_cast<int>(out.size()), indices.data(),
                           static_cast<int>(indices.size()));
    }

private:
    struct Corner {
        Vec p;
        double r, g, b, a;
    };
    static SDL_Vertex sdl_vertex(const Corner& v) {
        auto channel = [](double c) { return static_cast<Uint8>(std::lround(std::clamp(c, 0.0, 255.0))); };
        return {{static_cast<float>(v.p.x), static_cast<float>(v.p.y)},
                {channel(v.r), channel(v.g), channel(v.b), channel(v.a)},
                {0, 0}};
    }
    // A convex polygon cut to a rectangle, one side after the other.
    static std::vector<Corner> clipped(std::vector<Corner> poly, const Rect& box) {
        auto lerp = [](const Corner& a, const Corner& b, double t) {
            return Corner{{a.p.x + (b.p.x - a.p.x) * t, a.p.y + (b.p.y - a.p.y) * t},
                          a.r + (b.r - a.r) * t,
                          a.g + (b.g - a.g) * t,
                          a.b + (b.b - a.b) * t,
                          a.a + (b.a - a.a) * t};
        };
        // Each side as the signed distance inside it.
        const std::function<double(const Vec&)> sides[4] = {
            [&](const Vec& p) { return p.x - box.x; }, [&](const Vec& p) { return box.right() - p.x; },
            [&](const Vec& p) { return p.y - box.y; }, [&](const Vec& p) { return box.bottom() - p.y; }};
        for (const auto& side : sides) {
            std::vector<Corner> next;
            for (std::size_t i = 0; i < poly.size(); ++i) {
                const Corner& a = poly[i];
                const Corner& b = poly[(i + 1) % poly.size()];
                const double da = side(a.p), db = side(b.p);
                if (da >= 0) next.push_back(a);
                if ((da >= 0) != (db >= 0)) next.push_back(lerp(a, b, da / (da - db)));
            }
            poly = std::move(next);
            if (poly.empty()) break;
        }
        return poly;
    }
    int vertex(Vec p, SDL_Color c) {
        vertices_.push_back({p, double(c.r), double(c.g), double(c.b), double(c.a)});
        return static_cast<int>(vertices_.size()) - 1;
    }
    void triangle(int a, int b, int c) {
        indices_.push_back(a);
        indices_.push_back(b);
        indices_.push_back(c);
    }
    std::vector<Corner> vertices_;
    std::vector<int> indices_;
};

// The average scale of a transform: what a line width or radius becomes on screen.
double mean_scale(const Transform& t) { return (std::abs(t.sx) + std::abs(t.sy)) / 2; }

SDL_FRect frect(const Rect& r) {
    return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h)};
}

}  // namespace

// ---------------------------------------------------------------- tint

SdlRenderer::Tint SdlRenderer::Tint::of_brightness(double b) {
    b = std::clamp(b, -1.0, 1.0);
    if (b < 0) return {1 + b, 0};
    return {1 - b, b};
}

Colour SdlRenderer::Tint::apply(Colour c, double alpha) const {
    auto channel = [this](std::uint8_t v) {
        const double x = mul * (v / 255.0) + add;
        return static_cast<std::uint8_t>(std::lround(std::clamp(x, 0.0, 1.0) * 255.0));
    };
    return {channel(c.r), channel(c.g), channel(c.b),
            static_cast<std::uint8_t>(std::lround(c.a * std::clamp(alpha, 0.0, 1.0)))};
}

// ---------------------------------------------------------------- set-up

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::filesystem::path app_dir)
    : renderer_(renderer), app_dir_(std::move(app_dir)) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        // No texture asked for may be larger; 0 stands for no limit of its own.
        if (info.max_texture_width > 0) max_texture_w_ = info.max_texture_width;
        if (info.max_texture_height > 0) max_texture_h_ = info.max_texture_height;
    }
    ttf_ready_ = TTF_Init() == 0;
    IMG_Init(IMG_INIT_PNG);
}

void SdlRenderer::ShapeEntry::release() {
    if (texture) SDL_DestroyTexture(texture);
    for (Piece& p : rim)
        if (p.texture) SDL_DestroyTexture(p.texture);
    *this = ShapeEntry{};
}

SdlRenderer::~SdlRenderer() {
    for (auto& [clip, e] : texts_) e.release();
    for (auto& [key, e] : shapes_) e.release();
    for (auto& [path, p] : pictures_) {
        if (p.texture) SDL_DestroyTexture(p.texture);
        if (p.white) SDL_DestroyTexture(p.white);
    }
    if (regular_) TTF_CloseFont(regular_);
    if (bold_) TTF_CloseFont(bold_);
    if (ttf_ready_) TTF_Quit();
    IMG_Quit();
}

void SdlRenderer::set_fast_paths(bool on) {
    if (on == fast_) return;
    fast_ = on;
    for (auto& [clip, e] : texts_) e.release();
    texts_.clear();
    for (auto& [key, e] : shapes_) e.release();
    shapes_.clear();
}

TTF_Font* SdlRenderer::font(bool bold) {
    if (!ttf_ready_) return nullptr;
    if (!fonts_tried_) {
        fonts_tried_ = true;
        regular_ = TTF_OpenFont(TextLayout::font_file(false), regular_px_);
        bold_ = TTF_OpenFont(TextLayout::font_file(true), bold_px_);
        if (!regular_) std::fprintf(stderr, "companion: no text can be drawn: %s\n", TTF_GetError());
    }
    return bold && bold_ ? bold_ : regular_;
}

// ---------------------------------------------------------------- the frame

void SdlRenderer::render(const Stage& stage) {
    ++frame_;
    int ow = 0, oh = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer_))
        SDL_QueryTexture(target, nullptr, nullptr, &ow, &oh);
    else
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    letterbox_ = Letterbox(stage.width(), stage.height(), ow, oh);

    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Black bars, then the stage's background: every pixel is painted once, so no
    // clearing pass over the whole target is needed.
    const Rect& vp = letterbox_.viewport();
    const SDL_Rect clip{static_cast<int>(vp.x), static_cast<int>(vp.y), static_cast<int>(vp.w), static_cast<int>(vp.h)};
    const SDL_Rect bars[4] = {{0, 0, ow, clip.y},
                              {0, clip.y + clip.h, ow, oh - clip.y - clip.h},
                              {0, clip.y, clip.x, clip.h},
                              {clip.x + clip.w, clip.y, ow - clip.x - clip.w, clip.h}};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
    Context base;
    base.to_window = letterbox_.to_window();
    clip_ = {clip.x, clip.y, clip.w, clip.h};
    step_ = 0;
    cover_ = 0;
    occluders_.clear();
    if (fast_) find_occluders(stage.root(), base);
    if (cover_ == 0) {
        const Colour bg = stage.library().stage().background;
        SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
        step_ = 0;
        fill_visible(clip_);
    }
    SDL_RenderSetClipRect(renderer_, &clip);

    step_ = 0;
    draw_clip(stage.root(), base);

    SDL_RenderSetClipRect(renderer_, nullptr);

    // Texts not drawn this frame belong to clips that are gone or hidden: let them go,
    // so the cache never holds more than one screen's worth.
    for (auto it = shapes_.begin(); it != shapes_.end();) {
        if (it->second.seen != frame_) {
            it->second.release();
            it = shapes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.seen != frame_) {
            it->second.release();
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

SdlRenderer::Context SdlRenderer::child_context(const Clip& c, const Context& parent) const {
    Context ctx;
    ctx.alpha = parent.alpha * std::clamp(c.alpha(), 0.0, 1.0);
    ctx.to_window = parent.to_window.then_inner(c.local_transform());
    ctx.tint = parent.tint.after(Tint::of_brightness(c.brightness()));
    return ctx;
}

void SdlRenderer::draw_clip(const Clip& c, const Context& parent) {
    if (!c.visible()) return;
    const Context ctx = child_context(c, parent);
    if (ctx.alpha <= 0) return;
    // Steps before the cover are hidden under it.
    if (c.is_graphic() && ++step_ >= cover_) draw_graphic(c, ctx);
    if (!c.lines().empty() && ++step_ >= cover_) draw_lines(c, ctx);
    for (std::size_t i = 0; i < c.num_children(); ++i) draw_clip(*c.child_at(i), ctx);
}

// Walks the tree as draw_clip does, counting the same steps, and notes each opaque
// block of pixels that a step will paint: a plain rectangle, or the inside of a split
// shape already rasterised. A block that holds the whole stage is a cover.
void SdlRenderer::find_occluders(const Clip& c, const Context& parent) {
    if (!c.visible()) return;
    const Context ctx = child_context(c, parent);
    if (ctx.alpha <= 0) return;
    if (c.is_graphic()) {
        ++step_;
        const Graphic& g = c.graphic();
        RasterShape shape;
        Rect box;
        if (shape_of(g, ctx, shape, box)) {
            ShapePlace place;
            ShapeEntry* e = nullptr;
            if (std::lround(255 * ctx.alpha) == 255 && place_shape(shape, box, place))
                e = cached_shape(key_of(shape), place);
            if (e && !e->inside.empty()) {
                // A part around the view is kept for this frame's drawing, which the blocks
                // noted here count on: no other clip may make it again for another part.
                if (!place.whole) e->seen = frame_;
                const int x0 = static_cast<int>(place.x - e->pad + e->part.x);
                const int y0 = static_cast<int>(place.y - e->pad + e->part.y);
                for (const auto& b : e->inside) add_occluder({x0 + b.x, y0 + b.y, b.w, b.h});
            }
        } else if (g.kind == GraphicKind::Rect && g.fill && ctx.tint.apply(*g.fill, ctx.alpha).a == 255) {
            if (const auto near = near_view(box)) add_occluder(pixel_rect(*near));
        }
    }
    if (!c.lines().empty()) ++step_;
    for (std::size_t i = 0; i < c.num_children(); ++i) find_occluders(*c.child_at(i), ctx);
}

void SdlRenderer::add_occluder(const Block& r) {
    Block in;
    if (!overlap(r, clip_, in)) return;
    if (in == clip_) {
        // Everything before it is hidden; so are the blocks noted so far.
        cover_ = step_;
        occluders_.clear();
    }
    // Small blocks hide too little to pay for the test.
    if (in.w * in.h >= kMinOccluder) occluders_.push_back({in, step_});
}

SdlRenderer::Block SdlRenderer::pixel_rect(const Rect& r) {
    // As the software renderer fills a rectangle of fractional pixels handed to it in
    // floats: from the truncated corner over the truncated size, at least one pixel.
    const SDL_FRect f = frect(r);
    return {static_cast<int>(f.x), static_cast<int>(f.y), std::max(static_cast<int>(f.w), 1),
            std::max(static_cast<int>(f.h), 1)};
}

bool SdlRenderer::overlap(const Block& a, const Block& b, Block& out) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return false;
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

bool SdlRenderer::hidden(const Block& r) const {
    for (const Occluder& o : occluders_) {
        Block in;
        if (o.step > step_ && overlap(r, o.r, in) && in == r) return true;
    }
    return false;
}

void SdlRenderer::fill_visible(const Block& r) {
    // The later block that hides most of it is cut out; the rest is filled in up to four bands.
    Block cut;
    long best = 0;
    for (const Occluder& o : occluders_) {
        Block in;
        if (o.step <= step_ || !overlap(r, o.r, in)) continue;
        if (in == r) return;
        const long area = static_cast<long>(in.w) * in.h;
        if (area > best) {
            best = area;
            cut = in;
        }
    }
    if (best < kMinOccluder) cut = {r.x, r.y, 0, 0};
    const SDL_Rect bands[4] = {{r.x, r.y, r.w, cut.y - r.y},
                               {r.x, cut.y + cut.h, r.w, r.y + r.h - cut.y - cut.h},
                               {r.x, cut.y, cut.x - r.x, cut.h},
                               {cut.x + cut.w, cut.y, r.x + r.w - cut.x - cut.w, cut.h}};
    for (const SDL_Rect& b : bands)
        if (b.w > 0 && b.h > 0) SDL_RenderFillRect(renderer_, &b);
}

bool SdlRenderer::on_screen(const Rect& r) const {
    const Rect& vp = letterbox_.viewport();
    return r.x < vp.right() && r.right() > vp.x && r.y < vp.bottom() && r.bottom() > vp.y;
}

std::optional<Rect> SdlRenderer::near_view(const Rect& r) const {
    if (!(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h))) return {};
    const Rect& vp = letterbox_.viewport();
    const Rect near{vp.x - kNearMargin, vp.y - kNearMargin, vp.w + 2 * kNearMargin, vp.h + 2 * kNearMargin};
    // Untouched where it lies within the margin, so that its pixels are what they were.
    if (r.x >= near.x && r.y >= near.y && r.right() <= near.right() && r.bottom() <= near.bottom()) return r;
    const double x0 = std::max(r.x, near.x), y0 = std::max(r.y, near.y);
    const double x1 = std::min(r.right(), near.right()), y1 = std::min(r.bottom(), near.bottom());
    if (x1 <= x0 || y1 <= y0) return {};
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

void SdlRenderer::draw_graphic(const Clip& c, const Context& ctx) {
    const Graphic& g = c.graphic();
    switch (g.kind) {
        case GraphicKind::Rect: draw_rect(g, ctx); break;
        case GraphicKind::Ellipse: draw_ellipse(g, ctx); break;
        case GraphicKind::Text: draw_text(c, ctx); break;
        case GraphicKind::Picture: draw_picture(g, ctx); break;
        case GraphicKind::None: break;
    }
}

bool SdlRenderer::shape_of(const Graphic& g, const Context& ctx, RasterShape& shape, Rect& box) const {
    box = ctx.to_window.apply(g.bounds());
    if (g.kind == GraphicKind::Rect) {
        const double radius_x = g.radius * std::abs(ctx.to_window.sx);
        const double radius_y = g.radius * std::abs(ctx.to_window.sy);
        if (!(radius_x > 0.5 && radius_y > 0.5)) return false;
        shape.kind = RasterShape::Kind::RoundedRect;
        shape.rx = radius_x;
        shape.ry = radius_y;
    } else if (g.kind == GraphicKind::Ellipse) {
        shape.kind = RasterShape::Kind::Ellipse;
    } else {
        return false;
    }
    shape.w = box.w;
    shape.h = box.h;
    // Colours are tinted before rasterising: a brightness change makes a new image, an
    // opacity change does not.
    if (g.fill) shape.fill = ctx.tint.apply(*g.fill, 1.0);
    if (g.line) {
        shape.stroke = ctx.tint.apply(*g.line, 1.0);
        shape.line = std::max(1.0, g.line_width * mean_scale(ctx.to_window));
    }
    return true;
}

void SdlRenderer::draw_rect(const Graphic& g, const Context& ctx) {
    RasterShape shape;
    Rect r;
    if (shape_of(g, ctx, shape, r)) {
        draw_shape(shape, r, ctx);
        return;
    }
    const double line = std::max(1.0, g.line_width * mean_scale(ctx.to_window));
    // What comes out opaque is copied: blending it would give the same pixels, slower.
    auto blend_for = [this](const Colour& c) {
        SDL_SetRenderDrawBlendMode(renderer_, fast_ && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    };
    if (g.fill) {
        const Colour f = ctx.tint.apply(*g.fill, ctx.alpha);
        blend_for(f);
        SDL_SetRenderDrawColor(renderer_, f.r, f.g, f.b, f.a);
        if (const auto near = near_view(r); !near) {
        } else if (fast_) {
            fill_visible(pixel_rect(*near));
        } else {
            const SDL_FRect fr = frect(*near);
            SDL_RenderFillRectF(renderer_, &fr);
        }
    }
    if (g.line) {
        // Four bands centred on the edges, not overlapping at the corners.
        const Colour l = ctx.tint.apply(*g.line, ctx.alpha);
        blend_for(l);
        SDL_SetRenderDrawColor(renderer_, l.r, l.g, l.b, l.a);
        const double h = line / 2;
        const Rect sides[4] = {
            {r.x - h, r.y - h, r.w + line, line},
            {r.x - h, r.bottom() - h, r.w + line, line},
            {r.x - h, r.y + h, line, r.h - line},
            {r.right() - h, r.y + h, line, r.h - line},
        };
        SDL_FRect near[4];
        int n = 0;
        for (int i = 0; i < (r.h > line ? 4 : 2); ++i) {
            if (const auto side = near_view(sides[i])) near[n++] = frect(*side);
        }
        if (n > 0) SDL_RenderFillRectsF(renderer_, near, n);
    }
}

void SdlRenderer::draw_ellipse(const Graphic& g, const Context& ctx) {
    RasterShape shape;
    Rect r;
    if (shape_of(g, ctx, shape, r)) draw_shape(shape, r, ctx);
}

SdlRenderer::ShapeKey SdlRenderer::key_of(const RasterShape& shape) {
    // Sizes past any use are held at one value; place_shape draws nothing for them.
    auto quantised = [](double v) {
        return std::isfinite(v) ? static_cast<std::int64_t>(std::llround(std::clamp(v, -kFarthest, kFarthest) * 8))
                                : -1;
    };
    auto packed = [](const std::optional<Colour>& c) -> std::int64_t {
        return c ? (std::int64_t{c->a} << 24 | c->r << 16 | c->g << 8 | c->b) + 1 : 0;
    };
    return {static_cast<int>(shape.kind), quantised(shape.w),    quantised(shape.h), quantised(shape.rx),
            quantised(shape.ry),          quantised(shape.line), packed(shape.fill), packed(shape.stroke)};
}

bool SdlRenderer::place_shape(const RasterShape& shape, const Rect& box, ShapePlace& place) const {
    const ShapeRaster::Extent ext = ShapeRaster::extent(shape);
    if (ext.empty() || !(std::abs(box.x) < kFarthest && std::abs(box.y) < kFarthest)) return false;
    // Whole pixels: the image is drawn at its own size, never resampled.
    place.x = std::llround(box.x);
    place.y = std::llround(box.y);
    place.pad = ext.pad;
    const ShapeRaster::Part all{0, 0, ext.w, ext.h};
    const double view_pixels = static_cast<double>(clip_.w) * clip_.h;
    place.whole = ext.w <= max_texture_w_ && ext.h <= max_texture_h_ &&
                  static_cast<double>(ext.w) * static_cast<double>(ext.h) <= kWholeShare * view_pixels;
    if (place.whole) {
        // Held whole, it lies within a texture's size of the view or not at all.
        constexpr std::int64_t kFar = 1 << 30;
        if (std::abs(place.x) > kFar || std::abs(place.y) > kFar) return false;
        place.need = place.make = all;
        return true;
    }
    // The viewport in the image's pixels, cut to the image.
    auto cut = [&all](ShapeRaster::Part p) {
        const std::int64_t x0 = std::max(p.x, all.x), y0 = std::max(p.y, all.y);
        const std::int64_t x1 = std::min(p.x + p.w, all.w), y1 = std::min(p.y + p.h, all.h);
        return ShapeRaster::Part{x0, y0, std::max<std::int64_t>(x1 - x0, 0), std::max<std::int64_t>(y1 - y0, 0)};
    };
    place.need = cut({clip_.x - (place.x - place.pad), clip_.y - (place.y - place.pad), clip_.w, clip_.h});
    if (place.need.w <= 0 || place.need.h <= 0) return false;
    // Around it a margin, as far as the largest texture allows.
    const std::int64_t mx = std::clamp<std::int64_t>((max_texture_w_ - place.need.w) / 2, 0,
                                                     static_cast<std::int64_t>(clip_.w * kViewMargin));
    const std::int64_t my = std::clamp<std::int64_t>((max_texture_h_ - place.need.h) / 2, 0,
                                                     static_cast<std::int64_t>(clip_.h * kViewMargin));
    place.make = cut({place.need.x - mx, place.need.y - my, place.need.w + 2 * mx, place.need.h + 2 * my});
    return true;
}

SdlRenderer::ShapeEntry* SdlRenderer::cached_shape(const ShapeKey& key, const ShapePlace& place) {
    // A whole image is the shape's at its key's size: sizes a rounding apart share it.
    auto [from, to] = shapes_.equal_range(key);
    for (auto it = from; it != to; ++it) {
        const ShapeEntry& e = it->second;
        if (place.whole ? e.whole : !e.whole && e.pad == place.pad && e.part.contains(place.need)) return &it->second;
    }
    return nullptr;
}

void SdlRenderer::draw_shape(const RasterShape& shape, const Rect& box, const Context& ctx) {
    if (box.empty()) return;
    // A shape wholly off screen (the intro's hills before they rise) is not rasterised
    // until it shows: the margin holds the stroke's outer half and the soft edge.
    const double margin = (shape.stroke ? shape.line / 2 : 0) + 2;
    if (fast_ && !on_screen({box.x - margin, box.y - margin, box.w + 2 * margin, box.h + 2 * margin})) return;
    ShapePlace place;
    if (!place_shape(shape, box, place)) return;
    const ShapeKey key = key_of(shape);
    ShapeEntry* e = cached_shape(key, place);
    if (!e) {
        // An image of this shape that no other clip drew this frame is made again for this
        // part of it; else one more is made beside it.
        auto [from, to] = shapes_.equal_range(key);
        for (auto it = from; it != to && !e; ++it)
            if (it->second.seen != frame_) e = &it->second;
        if (e)
            e->release();
        else
            e = &shapes_.emplace(key, ShapeEntry{})->second;
        make_shape(*e, shape, place);
    }
    e->seen = frame_;
    const int x0 = static_cast<int>(place.x - e->pad + e->part.x), y0 = static_cast<int>(place.y - e->pad + e->part.y);
    const auto alpha = static_cast<Uint8>(std::lround(255 * std::clamp(ctx.alpha, 0.0, 1.0)));
    if (e->texture) {
        const SDL_Rect dst{x0, y0, e->w, e->h};
        if (fast_ && hidden({x0, y0, e->w, e->h})) return;
        SDL_SetTextureAlphaMod(e->texture, alpha);
        SDL_RenderCopy(renderer_, e->texture, nullptr, &dst);
        return;
    }
    if (!e->inside.empty()) {
        SDL_SetRenderDrawBlendMode(renderer_, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, e->inside_colour.r, e->inside_colour.g, e->inside_colour.b, alpha);
        for (const auto& b : e->inside) fill_visible({x0 + b.x, y0 + b.y, b.w, b.h});
    }
    for (const auto& p : e->rim) {
        if (!p.texture || hidden({x0 + p.at.x, y0 + p.at.y, p.at.w, p.at.h})) continue;
        const SDL_Rect dst{x0 + p.at.x, y0 + p.at.y, p.at.w, p.at.h};
        SDL_SetTextureAlphaMod(p.texture, alpha);
        SDL_RenderCopy(renderer_, p.texture, nullptr, &dst);
    }
}

void SdlRenderer::make_shape(ShapeEntry& e, const RasterShape& shape, const ShapePlace& place) {
    ++shape_rasterisations_;
    const ShapeRaster::Image img = ShapeRaster::rasterise(shape, place.make);
    largest_raster_ = std::max(largest_raster_, img.pixels.size());
    // What was asked for, even where it came out empty, so that it is not asked for again.
    e.whole = place.whole;
    e.part = place.make;
    e.pad = place.pad;
    e.w = img.w;
    e.h = img.h;
    if (img.w <= 0 || img.h <= 0) return;
    auto texture = [this](int w, int h, const std::uint32_t* pixels) {
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (t) {
            SDL_UpdateTexture(t, nullptr, pixels, w * 4);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        }
        return t;
    };
    if (fast_ && shape.fill && shape.fill->a == 255 && img.w * img.h >= kSplitArea) {
        const Colour f = *shape.fill;
        const std::uint32_t opaque = 0xff000000u | std::uint32_t{f.r} << 16 | std::uint32_t{f.g} << 8 | f.b;
        ShapeRaster::Split split = ShapeRaster::split(img, opaque);
        if (!split.inside.empty()) {
            e.inside = std::move(split.inside);
            e.inside_colour = f;
            for (const auto& p : split.rim) {
                e.rim.push_back({texture(p.at.w, p.at.h, p.pixels.data()), p.at});
                e.pixels += p.pixels.size();
            }
            return;
        }
    }
    e.texture = texture(img.w, img.h, img.pixels.data());
    e.pixels = img.pixels.size();
}

std::size_t SdlRenderer::cached_shape_pixels() const {
    std::size_t n = 0;
    for (const auto& [key, e] : shapes_) n += e.pixels;
    return n;
}

void SdlRenderer::draw_lines(const Clip& c, const Context& ctx) {
    // Untextured geometry is drawn in the renderer's own blend mode.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    Mesh m;
    const double scale = mean_scale(ctx.to_window);
    const Rect& vp = letterbox_.viewport();
    for (const Line& l : c.lines()) {
        const Point a = ctx.to_window.apply(l.from), b = ctx.to_window.apply(l.to);
        const double half = std::max(1.0, l.width * scale) / 2;
        // Far past any screen a place is not held to a pixel: such a line is not drawn.
        if (!(half < kFarthest && std::abs(a.x) < kFarthest && std::abs(a.y) < kFarthest && std::abs(b.x) < kFarthest &&
              std::abs(b.y) < kFarthest))
            continue;
        // Wholly outside the view (round ends and soft edge included): nothing to draw.
        const double reach = half + kFeather;
        if (std::max(a.x, b.x) + reach < vp.x || std::min(a.x, b.x) - reach > vp.right() ||
            std::max(a.y, b.y) + reach < vp.y || std::min(a.y, b.y) - reach > vp.bottom())
            continue;
        m.fill(capsule_outline({a.x, a.y}, {b.x, b.y}, half), sdl_colour(ctx.tint.apply(l.colour, ctx.alpha)));
    }
    // What reaches far past the view is cut to it, a little outside its edges.
    const Rect near{vp.x - kNearMargin, vp.y - kNearMargin, vp.w + 2 * kNearMargin, vp.h + 2 * kNearMargin};
    m.draw(renderer_, near, {vp.x - 2, vp.y - 2, vp.w + 4, vp.h + 4});
}

// ---------------------------------------------------------------- text

void SdlRenderer::TextEntry::release() {
    if (texture) SDL_DestroyTexture(texture);
    if (faded) SDL_DestroyTexture(faded);
    texture = faded = nullptr;
    pixels.clear();
}

SdlRenderer::TextEntry* SdlRenderer::text_texture(const Clip& c, int px, int wrap, std::uint32_t rgb,
                                                  bool keep_pixels) {
    const Graphic& g = c.graphic();
    TextEntry& e = texts_[&c];
    e.seen = frame_;
    const bool same = e.clip.lock().get() == &c && e.version == c.text_version() && e.px == px && e.wrap == wrap &&
                      e.bold == g.bold && e.align == g.align && e.rgb == rgb && (!keep_pixels || e.kept_pixels);
    if (same) return &e;

    e.release();
    e = TextEntry{};
    e.clip = c.weak_from_this();
    e.version = c.text_version();
    e.px = px;
    e.wrap = wrap;
    e.bold = g.bold;
    e.align = g.align;
    e.rgb = rgb;
    e.kept_pixels = keep_pixels;
    e.seen = frame_;
    TTF_Font* f = font(g.bold);
    // A line taller than the largest texture could never be drawn: it is not rasterised.
    if (!f || c.text().empty() || px > max_texture_h_) return &e;

    ++rasterisations_;
    // A new size empties the font's glyph cache: change it only when it differs.
    int& font_px = f == bold_ ? bold_px_ : regular_px_;
    if (font_px != px) {
        TTF_SetFontSize(f, px);
        font_px = px;
    }
    // A text scaled far up would be rasterised at a size no texture holds: measured first
    // (at least as wide as its line or its box, whichever is narrower, and as tall as the
    // lines it wraps into at least), it is left out.
    int line_w = 0, line_h = 0;
    if (TTF_SizeUTF8(f, c.text().c_str(), &line_w, &line_h) != 0) return &e;
    const double lines = wrap > 0 ? std::ceil(static_cast<double>(line_w) / wrap) : 1.0;
    if ((wrap > 0 ? std::min(wrap, line_w) : line_w) > max_texture_w_ || lines * TTF_FontLineSkip(f) > max_texture_h_)
        return &e;
    TTF_SetFontWrappedAlign(f, g.align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                               : g.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                             : TTF_WRAPPED_ALIGN_LEFT);
    const SDL_Color colour{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, c.text().c_str(), colour, static_cast<Uint32>(wrap));
    if (!s) return &e;
    if (s->w > max_texture_w_ || s->h > max_texture_h_) {
        SDL_FreeSurface(s);
        return &e;
    }
    e.texture = SDL_CreateTextureFromSurface(renderer_, s);
    e.w = s->w;
    e.h = s->h;
    if (keep_pixels) {
        if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0)) {
            e.pixels.resize(static_cast<std::size_t>(e.w) * e.h);
            for (int y = 0; y < e.h; ++y)
                std::memcpy(e.pixels.data() + static_cast<std::size_t>(y) * e.w,
                            static_cast<const Uint8*>(argb->pixels) + y * argb->pitch, e.w * 4u);
            SDL_FreeSurface(argb);
        }
    }
    SDL_FreeSurface(s);
    if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    return &e;
}

SDL_Texture* SdlRenderer::faded_text(TextEntry& e, std::uint8_t alpha) {
    if (e.pixels.empty()) return nullptr;
    if (!e.faded) {
        e.faded = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, e.w, e.h);
        if (!e.faded) return nullptr;
        SDL_SetTextureBlendMode(e.faded, SDL_BLENDMODE_BLEND);
        e.faded_alpha = -1;
    }
    if (e.faded_alpha != alpha) {
        void* out = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(e.faded, nullptr, &out, &pitch) != 0) return nullptr;
        // The coverage scaled as SDL's own alpha modulation scales it.
        for (int y = 0; y < e.h; ++y) {
            const std::uint32_t* from = e.pixels.data() + static_cast<std::size_t>(y) * e.w;
            auto* to = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(out) + y * pitch);
            for (int x = 0; x < e.w; ++x) {
                const std::uint32_t a = (from[x] >> 24) * alpha / 255;
                to[x] = a << 24 | (from[x] & 0xffffffu);
            }
        }
        SDL_UnlockTexture(e.faded);
        e.faded_alpha = alpha;
    }
    return e.faded;
}

void SdlRenderer::draw_text(const Clip& c, const Context& ctx) {
    const Graphic& g = c.graphic();
    const double sy = std::abs(ctx.to_window.sy);
    const int px = TextLayout::pixel_size(g, sy);
    if (px < 1) return;
    const int wrap = TextLayout::wrap_width(g, sy);
    // The fast path rasterises the text in its final colour (a new colour or brightness
    // makes a new image, an opacity does not); the general one rasterises it white and
    // colours it as it is drawn.
    const Colour col = ctx.tint.apply(g.colour, ctx.alpha);
    const std::uint32_t rgb = fast_ ? std::uint32_t{col.r} << 16 | std::uint32_t{col.g} << 8 | col.b : 0xffffffu;
    // A text drawn see-through (fading in or out) keeps its pixels, so that each opacity
    // can be baked into a copy: SDL blends an alpha-modulated texture several times slower.
    const bool faded = fast_ && col.a < 255;
    TextEntry* e = text_texture(c, px, wrap, rgb, faded);
    if (!e || !e->texture) return;

    const double stretch = sy > 0 ? std::abs(ctx.to_window.sx) / sy : 1.0;
    const Rect box = ctx.to_window.apply(g.bounds());
    const double w = e->w * stretch;
    double x = box.x;
    if (g.align == TextAlign::Center) x = box.x + (box.w - w) / 2;
    if (g.align == TextAlign::Right) x = box.right() - w;
    const SDL_FRect dst{static_cast<float>(std::round(x)), static_cast<float>(std::round(box.y)), static_cast<float>(w),
                        static_cast<float>(e->h)};

    if (fast_ && hidden({static_cast<int>(dst.x) - 1, static_cast<int>(dst.y) - 1, static_cast<int>(dst.w) + 2,
                         static_cast<int>(dst.h) + 2}))
        return;
    if (faded) {
        if (SDL_Texture* t = faded_text(*e, col.a)) {
            SDL_RenderCopyF(renderer_, t, nullptr, &dst);
            return;
        }
    }
    if (fast_)
        SDL_SetTextureColorMod(e->texture, 255, 255, 255);
    else
        SDL_SetTextureColorMod(e->texture, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(e->texture, col.a);
    SDL_RenderCopyF(renderer_, e->texture, nullptr, &dst);
}

// ---------------------------------------------------------------- pictures

SdlRenderer::Picture& SdlRenderer::picture(const std::string& path) {
    auto it = pictures_.find(path);
    if (it != pictures_.end()) return it->second;
    Picture& p = pictures_[path];
    // A picture that cannot be read draws nothing; it is looked for once only. What is no
    // regular file (a FIFO would block the open, a device never end) is no picture.
    const auto file = RegularFile::open(app_dir_ / path);
    if (!file) return p;
    // The decoder reads from its own copy of the descriptor, which closes with the stream.
    const int fd = ::fcntl(file->fd(), F_DUPFD_CLOEXEC, 0);
    FILE* stream = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
    if (!stream) {
        if (fd >= 0) ::close(fd);
        return p;
    }
    SDL_RWops* from = SDL_RWFromFP(stream, SDL_TRUE);
    if (!from) {
        std::fclose(stream);
        return p;
    }
    SDL_Surface* loaded = IMG_Load_RW(from, 1);
    if (!loaded) return p;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return p;
    p.w = s->w;
    p.h = s->h;
    p.texture = SDL_CreateTextureFromSurface(renderer_, s);
    // The white copy keeps each pixel's coverage: added on top, it lightens the picture
    // toward white without touching what lies around it.
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) row[x] |= 0x00ffffffu;
    }
    SDL_UnlockSurface(s);
    p.white = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (p.texture) SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
    if (p.white) SDL_SetTextureBlendMode(p.white, SDL_BLENDMODE_ADD);
    return p;
}

void SdlRenderer::draw_picture(const Graphic& g, const Context& ctx) {
    Picture& p = picture(g.picture);
    if (!p.texture) return;
    const Rect box = ctx.to_window.apply(Rect{0, 0, g.w > 0 ? g.w : p.w, g.h > 0 ? g.h : p.h});
    const SDL_FRect dst = frect(box);
    const auto alpha = static_cast<Uint8>(std::lround(255 * std::clamp(ctx.alpha, 0.0, 1.0)));
    const auto mul = static_cast<Uint8>(std::lround(255 * std::clamp(ctx.tint.mul, 0.0, 1.0)));
    SDL_SetTextureColorMod(p.texture, mul, mul, mul);
    SDL_SetTextureAlphaMod(p.texture, alpha);
    SDL_RenderCopyF(renderer_, p.texture, nullptr, &dst);
    if (ctx.tint.add > 0 && p.white) {
        const auto add = static_cast<Uint8>(std::lround(255 * std::clamp(ctx.tint.add, 0.0, 1.0)));
        SDL_SetTextureColorMod(p.white, add, add, add);
        SDL_SetTextureAlphaMod(p.white, alpha);
        SDL_RenderCopyF(renderer_, p.white, nullptr, &dst);
    }
}

}  // namespace platform
