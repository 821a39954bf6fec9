// The renderer's fast paths against its general ones: the same stage drawn both ways
// must give the same pixels (texts within 2/255 at their edges, where the two blitters
// round differently), and the fast ways must save what they are there to save.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/Harness.h"
#include "platform/sdl/SdlRenderer.h"

namespace platform {
namespace {

// A 480 x 270 stage, drawn at twice and three times its size and letterboxed: what lies
// under the opaque cover, then opaque and translucent fills, rounded cards and ellipses
// of several sizes (some large enough to be split into inside and rim, some not),
// coloured texts (one see-through), and adjustments nested inside each other.
constexpr const char* kFixture = R"({
  "stage": {"width": 480, "height": 270, "fps": 30, "background": "#ff00ff", "root": "Root"},
  "symbols": {
    "Card": {"placements": [
      {"kind": "rect", "w": 200, "h": 90, "fill": "#fbfaf6", "line": "#336699", "lineWidth": 2, "radius": 14},
      {"kind": "text", "name": "label", "x": 10, "y": 10, "w": 180, "h": 30, "text": "Solids and liquids",
       "size": 16, "colour": "#223344"}
    ]},
    "Inner": {"placements": [{"symbol": "Card", "name": "card"}]},
    "Root": {"placements": [
      {"kind": "rect", "name": "under", "x": 20, "y": 20, "w": 100, "h": 100, "fill": "#00ff00"},
      {"kind": "text", "name": "hidden_text", "x": 20, "y": 20, "w": 100, "h": 30, "text": "Under", "colour": "#000000"},
      {"kind": "rect", "name": "cover", "w": 480, "h": 270, "fill": "#f7f4ec"},
      {"kind": "rect", "x": 10, "y": 100, "w": 460, "h": 160, "fill": "#fbfaf6", "line": "#c8d0da", "radius": 16},
      {"kind": "rect", "x": 10, "y": 10, "w": 60, "h": 40, "fill": "#2b6cb0"},
      {"kind": "rect", "x": 40, "y": 30, "w": 60, "h": 40, "fill": "#e5303080"},
      {"kind": "rect", "x": 80, "y": 10, "w": 50, "h": 30, "fill": "#2b6cb0", "alpha": 0.5},
      {"kind": "rect", "x": 140, "y": 10, "w": 50, "h": 30, "fill": "#ffffff", "line": "#000000", "lineWidth": 3},
      {"kind": "rect", "x": 200, "y": 10, "w": 30, "h": 20, "fill": "#ffcc00", "radius": 6},
      {"kind": "rect", "x": 240, "y": 10, "w": 120, "h": 80, "fill": "#ffffff", "line": "#999999", "radius": 10},
      {"kind": "rect", "x": 370, "y": 10, "w": 100, "h": 80, "fill": "#ffffff80", "line": "#333333", "radius": 12},
      {"kind": "ellipse", "x": 10, "y": 80, "w": 40, "h": 30, "fill": "#7cc47f"},
      {"kind": "ellipse", "x": -60, "y": 200, "w": 300, "h": 120, "fill": "#9fd39b", "line": "#2f6f3a", "lineWidth": 2},
      {"kind": "ellipse", "name": "away", "x": 600, "y": 20, "w": 200, "h": 100, "fill": "#7cc47f"},
      {"symbol": "Card", "name": "plain", "x": 20, "y": 120},
      {"symbol": "Card", "name": "faded", "x": 260, "y": 100, "alpha": 0.6},
      {"symbol": "Inner", "name": "nested", "x": 260, "y": 170},
      {"kind": "text", "x": 60, "y": 90, "w": 160, "h": 24, "text": "Red words", "size": 18, "colour": "#c03030"},
      {"kind": "text", "name": "blue", "x": 60, "y": 220, "w": 160, "h": 24, "text": "Centred", "size": 20,
       "colour": "#2060a0", "bold": true, "align": "center"}
    ]}
  }
})";

// The fixture drawn by two renderers into two surfaces of one size: one on the fast
// paths, one on the general paths.
class FastPathsTest : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    struct Target {
        SDL_Surface* surface = nullptr;
        SDL_Renderer* sdl = nullptr;
        std::unique_ptr<SdlRenderer> renderer;
    };

    void SetUp() override {
        harness_ = std::make_unique<Harness>(Library::from_json(kFixture, "book.json"), Registry{});
        harness_->start();
        harness_->find("root/nested")->set_colour_adjust({-0.4});
        harness_->find("root/nested/card")->set_colour_adjust({0.3});
        harness_->find("root/blue")->set_colour_adjust({0.2});
        const auto [w, h] = GetParam();
        for (Target* t : {&fast_, &general_}) {
            t->surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
            ASSERT_NE(t->surface, nullptr) << SDL_GetError();
            t->sdl = SDL_CreateSoftwareRenderer(t->surface);
            ASSERT_NE(t->sdl, nullptr) << SDL_GetError();
            t->renderer = std::make_unique<SdlRenderer>(t->sdl, "/nonexistent");
        }
        general_.renderer->set_fast_paths(false);
    }

    void TearDown() override {
        for (Target* t : {&fast_, &general_}) {
            t->renderer.reset();
            if (t->sdl) SDL_DestroyRenderer(t->sdl);
            if (t->surface) SDL_FreeSurface(t->surface);
        }
    }

    void draw() {
        harness_->frames(1);
        for (Target* t : {&fast_, &general_}) {
            t->renderer->render(harness_->stage());
            SDL_RenderPresent(t->sdl);
        }
    }

    static int channel_difference(const Target& a, const Target& b, int x, int y) {
        auto pixel = [x, y](const Target& t) {
            return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(t.surface->pixels) +
                                                   y * t.surface->pitch)[x];
        };
        const Uint32 p = pixel(a), q = pixel(b);
        int d = 0;
        for (int shift = 0; shift < 24; shift += 8)
            d = std::max(d, std::abs(static_cast<int>((p >> shift) & 0xff) - static_cast<int>((q >> shift) & 0xff)));
        return d;
    }

    // The window boxes of the stage's texts, with a margin for the glyphs that reach past them.
    std::vector<Rect> text_boxes() const {
        const Transform to_window = fast_.renderer->letterbox().to_window();
        std::vector<Rect> boxes;
        for (const char* path : {"root/plain/label", "root/faded/label", "root/nested/card/label", "root/blue"})
            boxes.push_back(to_window.apply(harness_->find(path)->stage_bounds()));
        boxes.push_back(to_window.apply(Rect{60, 90, 160, 24}));  // the red words, which have no name
        for (Rect& r : boxes) r = {r.x - 4, r.y - 4, r.w + 8, r.h + 8};
        return boxes;
    }

    std::unique_ptr<Harness> harness_;
    Target fast_, general_;
};

TEST_P(FastPathsTest, DrawTheSamePixelsAsTheGeneralPaths) {
    draw();
    draw();  // and again from the caches
    const std::vector<Rect> texts = text_boxes();
    int worst_shape = 0, worst_text = 0, text_pixels_differing = 0;
    for (int y = 0; y < fast_.surface->h; ++y)
        for (int x = 0; x < fast_.surface->w; ++x) {
            const int d = channel_difference(fast_, general_, x, y);
            const bool on_text = std::any_of(texts.begin(), texts.end(), [x, y](const Rect& r) {
                return x >= r.x && x < r.right() && y >= r.y && y < r.bottom();
            });
            if (on_text) {
                worst_text = std::max(worst_text, d);
                text_pixels_differing += d > 0;
            } else {
                worst_shape = std::max(worst_shape, d);
            }
        }
    EXPECT_EQ(worst_shape, 0);
    EXPECT_LE(worst_text, 2);
    // The texts were drawn at all, and the comparison looked at them.
    EXPECT_GT(fast_.renderer->cached_texts(), 3u);
    RecordProperty("text_pixels_differing", text_pixels_differing);
}

TEST_P(FastPathsTest, KeepLargeShapesAsRimsAndLeaveHiddenOrFarOffThingsAlone) {
    draw();
    // The large cards are held as their rims: far fewer pixels than the whole images.
    EXPECT_LT(fast_.renderer->cached_shape_pixels() * 2, general_.renderer->cached_shape_pixels());
    // The text under the cover and the ellipse far off to the right are never rasterised.
    EXPECT_EQ(fast_.renderer->cached_texts() + 1, general_.renderer->cached_texts());
    const std::size_t shapes = fast_.renderer->shape_rasterisations();
    EXPECT_EQ(shapes + 1, general_.renderer->shape_rasterisations());
    // Once the ellipse comes on screen, it is rasterised there and then.
    harness_->find("root/away")->set_x(300);
    draw();
    EXPECT_EQ(fast_.renderer->shape_rasterisations(), shapes + 1);
    EXPECT_EQ(channel_difference(fast_, general_, fast_.surface->w / 2, fast_.surface->h / 2), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FastPathsTest,
                         ::testing::Values(std::pair{960, 540}, std::pair{1440, 810}, std::pair{1280, 800}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace platform
