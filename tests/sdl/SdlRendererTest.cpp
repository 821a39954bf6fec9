/*
 * Draws a small fixed stage with the software renderer into a surface in memory and checks single
 * pixels of the result. SetUp writes a picture and builds the harness; a test then calls open()
 * for the surface and the renderers, frame() for each step, and at() to read colours back. The
 * clips live in the harness, so a test changes them between frames and sees the effect only after
 * the next frame(). The last test reads the renderer's own counters instead of pixels, to see when
 * a text is rasterised again.
 */
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Harness.h"

namespace platform {
namespace {

// One of each kind of placement on a white 320 x 180 stage.
constexpr const char* kFixture = R"({
  "stage": {"width": 320, "height": 180, "fps": 30, "background": "#ffffff", "root": "Root"},
  "symbols": {
    "Box": {"placements": [{"kind": "rect", "w": 40, "h": 40, "fill": "#ff0000"}]},
    "Outer": {"placements": [{"symbol": "Box", "name": "inner"}]},
    "Photo": {"placements": [{"kind": "picture", "w": 40, "h": 40, "path": "pic.bmp"}]},
    "Root": {"placements": [
      {"kind": "rect", "name": "red", "x": 10, "y": 10, "w": 40, "h": 40, "fill": "#ff0000"},
      {"symbol": "Box", "name": "dark", "x": 60, "y": 10},
      {"symbol": "Box", "name": "faded", "x": 110, "y": 10, "alpha": 0.5},
      {"symbol": "Box", "name": "hidden", "x": 160, "y": 10, "visible": false},
      {"symbol": "Outer", "name": "nested", "x": 210, "y": 10},
      {"symbol": "Box", "name": "big", "x": 260, "y": 10, "scaleX": 1.5, "scaleY": 0.5},
      {"kind": "ellipse", "x": 10, "y": 60, "w": 40, "h": 40, "fill": "#0000ff"},
      {"kind": "rect", "x": 60, "y": 60, "w": 40, "h": 40, "fill": "#00ff00", "radius": 12},
      {"kind": "rect", "x": 10, "y": 110, "w": 40, "h": 40, "line": "#000000", "lineWidth": 4},
      {"kind": "text", "name": "label", "x": 110, "y": 60, "w": 100, "h": 30, "text": "Hello", "size": 20,
       "colour": "#000000"},
      {"kind": "picture", "x": 220, "y": 60, "w": 40, "h": 40, "path": "no/such/picture.png"},
      {"symbol": "Photo", "name": "photo", "x": 220, "y": 110},
      {"symbol": "Photo", "name": "bright", "x": 270, "y": 110}
    ]}
  }
})";

struct Rgb {
    int r, g, b;
};

// Renders the fixture with the software renderer into a surface of the given size.
class RendererTest : public ::testing::Test {
protected:
    // The process id in the folder's name keeps test processes that run at the same time from
    // overwriting or removing each other's picture. The harness is only built here; open() starts
    // it once there is something to draw with.
    void SetUp() override {
        // A small picture in the application's folder: 8 x 8 pixels of green.
        dir_ = std::filesystem::temp_directory_path() / ("renderer-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(pic, nullptr, SDL_MapRGB(pic->format, 0, 200, 0));
        SDL_SaveBMP(pic, (dir_ / "pic.bmp").string().c_str());
        SDL_FreeSurface(pic);
        harness_ = std::make_unique<Harness>(Library::from_json(kFixture, "book.json", dir_), Registry{});
    }

    // The order matters: the SdlRenderer was built on sdl_, and sdl_ draws into surface_, so each
    // goes before what it stands on. The null checks cover a test that ended before open() had
    // made both.
    void TearDown() override {
        renderer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (surface_) SDL_FreeSurface(surface_);
        std::filesystem::remove_all(dir_);
    }

    // Call it once in a test, before frame() and at(): a second call would overwrite the pointers
    // that TearDown frees. The stage gets its renderer before the harness starts, so no frame runs
    // without one.
    void open(int w, int h) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface_, nullptr) << SDL_GetError();
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(sdl_, nullptr) << SDL_GetError();
        renderer_ = std::make_unique<SdlRenderer>(sdl_, dir_);
        harness_->stage().set_renderer(renderer_.get());
        harness_->start();
    }

    // SDL may queue drawing commands; presenting carries them out, so the surface holds the
    // finished frame before at() reads it.
    void frame() {
        harness_->frames(1);
        SDL_RenderPresent(sdl_);
    }

    // The pitch is a row's length in bytes, so the row is found in bytes before the cast to 32-bit
    // pixels. In ARGB8888 red is bits 16 to 23: 0xffb30000 gives 179, 0, 0. Nothing checks the
    // range, so x and y must lie on the surface.
    Rgb at(int x, int y) const {
        const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
        const Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
        return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff)};
    }

    // The path must name a clip that is on the stage: EXPECT_NE records a failure with the path
    // but does not leave the function.
    Clip& find(const char* path) {
        Clip* c = harness_->find(path);
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }

    std::filesystem::path dir_;
    std::unique_ptr<Harness> harness_;
    // Owned by the fixture and null until open() has made them.
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
};

// A macro rather than a function, so that a failure names the line of the check. The pixel
// expression is evaluated once, and the tolerance holds for each channel by itself.
#define EXPECT_RGB(pixel, R, G, B, tolerance)                                                                          \
    do {                                                                                                               \
        const Rgb p_ = (pixel);                                                                                        \
        EXPECT_NEAR(p_.r, (R), (tolerance));                                                                           \
        EXPECT_NEAR(p_.g, (G), (tolerance));                                                                           \
        EXPECT_NEAR(p_.b, (B), (tolerance));                                                                           \
    } while (0)

// The surface has the stage's own size, so stage coordinates are pixel coordinates here.
TEST_F(RendererTest, DrawsEveryPlacementWhereItBelongs) {
    open(320, 180);
    find("root/dark").set_colour_adjust({-0.3});
    // Nested adjustments compose: the inner one acts first, the outer on its result.
    find("root/nested").set_colour_adjust({-0.5});
    find("root/nested/inner").set_colour_adjust({0.5});
    find("root/bright").set_colour_adjust({0.5});
    auto layer = harness_->stage().make_empty();
    // Four pixels wide around y = 120, the line covers y 118 to 122; that is why y = 125 must
    // still be white below.
    layer->draw_line_style(4, 0x000000);
    layer->draw_move_to(120, 120);
    layer->draw_line_to(200, 120);
    harness_->root_screen()->add_child(layer);
    frame();

    EXPECT_RGB(at(5, 5), 255, 255, 255, 0);     // the background
    EXPECT_RGB(at(30, 30), 255, 0, 0, 0);       // a rectangle
    // 255 x 0.7 = 178.5, so rounding either way is let through.
    EXPECT_RGB(at(80, 30), 179, 0, 0, 1);       // brightness -0.3
    EXPECT_RGB(at(130, 30), 255, 128, 128, 2);  // alpha 0.5 over white
    EXPECT_RGB(at(180, 30), 255, 255, 255, 0);  // invisible
    // Red goes to 255, 128, 128 by the inner +0.5, and the outer -0.5 halves that to 128, 64, 64.
    // The other order would give about 191, 128, 128.
    EXPECT_RGB(at(230, 30), 128, 64, 64, 2);    // +0.5 inside -0.5
    EXPECT_RGB(at(300, 15), 255, 0, 0, 0);      // scaled 1.5 x 0.5: 260..320 x 10..30
    // An unscaled box would reach down to y = 50 and be red here, so white shows that scaleY was
    // applied.
    EXPECT_RGB(at(300, 35), 255, 255, 255, 0);
    EXPECT_RGB(at(30, 80), 0, 0, 255, 0);       // ellipse centre
    // The centre is 30, 80 and the radius 20; this point is 18 away both ways, and 18² + 18² = 648
    // is more than 20² = 400.
    EXPECT_RGB(at(12, 62), 255, 255, 255, 0);   // outside the ellipse, inside its box
    EXPECT_RGB(at(80, 80), 0, 255, 0, 0);       // rounded rectangle
    // The corner's circle has its centre at 72, 72 and a radius of 12; this pixel is about 15 away
    // from it.
    EXPECT_RGB(at(61, 61), 255, 255, 255, 0);   // its cut corner
    EXPECT_RGB(at(10, 130), 0, 0, 0, 0);        // outline on the edge
    EXPECT_RGB(at(30, 130), 255, 255, 255, 0);  // and an empty inside
    EXPECT_RGB(at(160, 120), 0, 0, 0, 0);       // drawn line
    EXPECT_RGB(at(160, 125), 255, 255, 255, 0);
    EXPECT_RGB(at(240, 80), 255, 255, 255, 0);  // a missing picture draws nothing
    EXPECT_RGB(at(240, 130), 0, 200, 0, 1);     // a picture, stretched to its box
    // The last pixel of the box at 220, 110. Unstretched, the 8 x 8 picture would end at x = 227
    // and both points would be white.
    EXPECT_RGB(at(259, 149), 0, 200, 0, 1);
    // Halfway to white: 200 becomes 227.5 and 0 becomes 127.5.
    EXPECT_RGB(at(290, 130), 128, 228, 128, 2);  // brightness +0.5 on a picture

    // The shapes of the letters depend on the font, so dark pixels are counted instead of checked
    // one by one. The scan goes 5 pixels past the text's box at the left, right and top and 10
    // below, to catch letters that spill out, and stays clear of the neighbouring placements.
    int ink = 0, stray = 0;
    for (int y = 55; y < 100; ++y)
        for (int x = 105; x < 215; ++x) {
            const bool dark = at(x, y).r < 128;
            const bool in_box = x >= 110 && x < 210 && y >= 60 && y < 90;
            (in_box ? ink : stray) += dark ? 1 : 0;
        }
    EXPECT_GT(ink, 40);
    EXPECT_EQ(stray, 0);
}

TEST_F(RendererTest, LetterboxesTheStageWithBlackBars) {
    open(320, 240);  // the stage is 320 x 180: 30-pixel bars above and below
    frame();
    EXPECT_RGB(at(160, 10), 0, 0, 0, 0);
    EXPECT_RGB(at(160, 230), 0, 0, 0, 0);
    EXPECT_RGB(at(5, 35), 255, 255, 255, 0);
    EXPECT_RGB(at(30, 60), 255, 0, 0, 0);
    // With the bar, this is the stage's 30, 5, above the red rectangle that starts at y = 10.
    // Without the 30-pixel shift it would be inside that rectangle.
    EXPECT_RGB(at(30, 35), 255, 255, 255, 0);
}

TEST_F(RendererTest, RasterisesATextOnceUntilItChanges) {
    open(320, 180);
    frame();
    frame();
    EXPECT_EQ(renderer_->text_rasterisations(), 1u);
    EXPECT_EQ(renderer_->cached_texts(), 1u);

    Clip& label = find("root/label");
    label.set_text("World");
    frame();
    EXPECT_EQ(renderer_->text_rasterisations(), 2u);
    // The first see-through frame rasterises it once more, to keep its pixels; from then
    // on an opacity is applied when drawing.
    label.set_alpha(0.5);
    frame();
    label.set_alpha(0.3);
    frame();
    label.set_alpha(1);
    frame();
    // One more than before for three frames with three opacities, the return to full opacity
    // included.
    EXPECT_EQ(renderer_->text_rasterisations(), 3u);
    // A colour adjustment changes the colour the text is rasterised in, once.
    label.set_colour_adjust({0.4});
    frame();
    frame();
    EXPECT_EQ(renderer_->text_rasterisations(), 4u);

    // The count is read after another frame, by which time the text that is no longer on the stage
    // must have left the cache.
    harness_->root_screen()->remove_child(label);
    frame();
    EXPECT_EQ(renderer_->cached_texts(), 0u);
}

}  // namespace
}  // namespace platform
