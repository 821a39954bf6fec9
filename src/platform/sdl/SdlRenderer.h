#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Stage.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/ShapeRaster.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
typedef struct _TTF_Font TTF_Font;

namespace platform {

// Draws the clip tree with an SDL renderer into its current target (the window, or
// a texture in tests). The stage is letterboxed into the target: black bars, then the
// stage's background and every visible clip scaled by one factor.
//
// Plain rectangles are filled rectangles. Rounded rectangles and ellipses are rasterised
// with smooth edges on the CPU once per size and colour and then drawn as textures; the
// lines of drawing layers are triangle meshes (SDL_RenderGeometry) with a soft edge. No
// drawing library beyond SDL itself is needed. Shapes and texts not drawn in a frame are
// dropped from their caches at its end, so memory stays flat.
//
// In SDL's software renderer, blending is what a frame costs, so the fast paths avoid it
// where the picture does not need it:
// - a fill that comes out opaque is copied without blending;
// - a text is rasterised in its final colour, so that SDL draws it with its plain alpha
//   blitter instead of its far slower colour-modulating one; a see-through text is drawn
//   from a copy with its opacity baked in, for the same reason;
// - a large rounded card or ellipse is kept as its opaque inside (filled without
//   blending) and the rim around it (blended, and far smaller than the whole image);
// - painting starts at the topmost opaque rectangle that covers the whole stage, and what
//   a later opaque block (a plain rectangle, a split shape's inside) paints over is left
//   out of the fills and images under it;
// - a shape wholly off screen is not rasterised until it shows.
// Whatever a shape's size, place or scale, what it costs is bounded by the window: an image
// that would be far larger than the window (or than the renderer's largest texture) is
// rasterised only around the part of it in view, and made again when the view leaves that
// part; lines and plain rectangles reaching far past the window are cut to it first.
// The general paths (everything painted and blended, texts white and colour-modulated,
// every shape whole) draw the same picture; they are kept to prove that and to measure
// what the fast ones save.
class SdlRenderer : public Renderer {
public:
    // Pictures are read relative to app_dir; fonts from the system's DejaVu files.
    SdlRenderer(SDL_Renderer* renderer, std::filesystem::path app_dir);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void render(const Stage& stage) override;

    // On by default. Switching empties the caches, so no image made one way is drawn the other.
    void set_fast_paths(bool on);
    bool fast_paths() const { return fast_; }

    // What the text cache holds after the last frame (for tests and benchmarks).
    std::size_t cached_texts() const { return texts_.size(); }
    std::size_t text_rasterisations() const { return rasterisations_; }
    std::size_t cached_shapes() const { return shapes_.size(); }
    std::size_t shape_rasterisations() const { return shape_rasterisations_; }
    // Pixels held in the textures of the cached shapes.
    std::size_t cached_shape_pixels() const;
    // The pixels of the largest image rasterised for one shape so far.
    std::size_t largest_shape_raster() const { return largest_raster_; }
    const Letterbox& letterbox() const { return letterbox_; }

    // A colour adjustment as a map of each channel c (0..1) to mul * c + add.
    struct Tint {
        double mul = 1;
        double add = 0;
        // This tint applied after `inner` (an ancestor's adjustment acts on what its
        // descendants already adjusted).
        Tint after(const Tint& inner) const { return {mul * inner.mul, mul * inner.add + add}; }
        static Tint of_brightness(double b);
        Colour apply(Colour c, double alpha) const;
    };

private:
    struct Context {
        Transform to_window;
        double alpha = 1;
        Tint tint;
    };
    struct TextEntry {
        std::weak_ptr<const Clip> clip;
        unsigned version = 0;
        int px = 0;
        int wrap = 0;
        bool bold = false;
        TextAlign align = TextAlign::Left;
        std::uint32_t rgb = 0xffffff;  // the colour it is rasterised in
        bool kept_pixels = false;
        std::vector<std::uint32_t> pixels;  // the raster, kept for a text drawn see-through
        SDL_Texture* faded = nullptr;       // the raster at faded_alpha
        int faded_alpha = -1;
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::uint64_t seen = 0;
        void release();
    };
    struct ShapeKey {
        std::int64_t kind, w, h, rx, ry, line;  // eighths of a pixel
        std::int64_t fill, stroke;              // packed colours, 0 for none
        auto operator<=>(const ShapeKey&) const = default;
    };
    static ShapeKey key_of(const RasterShape& shape);
    struct ShapeEntry {
        SDL_Texture* texture = nullptr;  // the whole image, unless it is split
        struct Piece {
            SDL_Texture* texture = nullptr;
            ShapeRaster::Block at;
        };
        std::vector<Piece> rim;                  // blended
        std::vector<ShapeRaster::Block> inside;  // filled without blending
        Colour inside_colour;
        int w = 0, h = 0;
        // What of the whole image it holds: all of it, or the part around the view.
        bool whole = true;
        ShapeRaster::Part part;
        std::int64_t pad = 0;    // the whole image's margin around the box, as it was made
        std::size_t pixels = 0;  // held in its textures
        std::uint64_t seen = 0;
        void release();
    };
    struct Picture {
        SDL_Texture* texture = nullptr;
        SDL_Texture* white = nullptr;  // same coverage, every colour white: the brightening pass
        int w = 0, h = 0;
    };

    void draw_clip(const Clip& c, const Context& parent);
    // Whole window pixels.
    using Block = ShapeRaster::Block;
    // A block of pixels painted opaquely by the drawing step `step`: what earlier steps
    // would paint under it is left out.
    struct Occluder {
        Block r;
        std::uint64_t step;
    };
    void find_occluders(const Clip& c, const Context& parent);
    void add_occluder(const Block& r);
    static Block pixel_rect(const Rect& r);
    static bool overlap(const Block& a, const Block& b, Block& out);
    // Whether a later step paints over every pixel of r.
    bool hidden(const Block& r) const;
    // Fills r in the current colour and blend mode, but for what later steps paint over.
    void fill_visible(const Block& r);
    Context child_context(const Clip& c, const Context& parent) const;
    // The rounded rectangle or ellipse a graphic draws, at its size on screen and in its
    // tinted colours; false for anything else (a plain rectangle among them).
    bool shape_of(const Graphic& g, const Context& ctx, RasterShape& shape, Rect& box) const;
    // Whether a window rectangle shows in the stage's viewport at all.
    bool on_screen(const Rect& r) const;
    // A window rectangle cut to the viewport grown by a wide margin: the same pixels on
    // screen, and coordinates that SDL's integers and floats hold.
    // Nothing for one wholly outside that margin, or not finite.
    std::optional<Rect> near_view(const Rect& r) const;
    // Where a shape's image lies in the window and which part of it a frame needs: all of
    // it, or (for an image too large to hold) the part in the viewport. False when nothing
    // of it can show.
    struct ShapePlace {
        std::int64_t x = 0, y = 0;  // the shape's box, to whole pixels, in the window
        std::int64_t pad = 0;       // the whole image's margin around the box
        bool whole = true;
        ShapeRaster::Part need;  // in the whole image's pixels
        ShapeRaster::Part make;  // what to rasterise when no cached image holds `need`
    };
    bool place_shape(const RasterShape& shape, const Rect& box, ShapePlace& place) const;
    // The cached image of the shape that serves this place, if one does: one made whole,
    // or one of the part around the view that holds the part needed.
    ShapeEntry* cached_shape(const ShapeKey& key, const ShapePlace& place);
    void make_shape(ShapeEntry& e, const RasterShape& shape, const ShapePlace& place);
    void draw_graphic(const Clip& c, const Context& ctx);
    void draw_rect(const Graphic& g, const Context& ctx);
    void draw_ellipse(const Graphic& g, const Context& ctx);
    void draw_shape(const RasterShape& shape, const Rect& box, const Context& ctx);
    void draw_text(const Clip& c, const Context& ctx);
    void draw_picture(const Graphic& g, const Context& ctx);
    void draw_lines(const Clip& c, const Context& ctx);
    TextEntry* text_texture(const Clip& c, int px, int wrap, std::uint32_t rgb, bool keep_pixels);
    SDL_Texture* faded_text(TextEntry& e, std::uint8_t alpha);
    Picture& picture(const std::string& path);
    TTF_Font* font(bool bold);

    SDL_Renderer* renderer_;
    std::filesystem::path app_dir_;
    Letterbox letterbox_;
    std::uint64_t frame_ = 0;
    bool fast_ = true;
    std::uint64_t step_ = 0;   // drawing steps taken this frame
    std::uint64_t cover_ = 0;  // steps before this one are hidden under an opaque cover
    Block clip_;               // the stage's pixels in the window
    std::vector<Occluder> occluders_;
    std::unordered_map<const Clip*, TextEntry> texts_;
    std::size_t rasterisations_ = 0;
    // One shape may be held several times over, as parts of a large image around the view
    // at different places.
    std::multimap<ShapeKey, ShapeEntry> shapes_;
    std::size_t shape_rasterisations_ = 0;
    std::size_t largest_raster_ = 0;
    int max_texture_w_ = 16384, max_texture_h_ = 16384;  // the renderer's own limits
    std::map<std::string, Picture> pictures_;
    TTF_Font* regular_ = nullptr;
    TTF_Font* bold_ = nullptr;
    int regular_px_ = 20, bold_px_ = 20;  // the size each font is set to
    bool fonts_tried_ = false;
    bool ttf_ready_ = false;
};

}  // namespace platform
