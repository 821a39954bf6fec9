// Shapes and lines far larger than any screen, scaled up by code as a tween could: the
// renderer rasterises only what is in view, so each costs what the window does, and the
// part in view still shows the right pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Harness.h"
#include "platform/sdl/SdlRenderer.h"

namespace platform {
namespace {

// A white 480 x 270 stage holding small shapes, each in a holder that code scales up.
constexpr const char* kFixture = R"({
  "stage": {"width": 480, "height": 270, "fps": 30, "background": "#ffffff", "root": "Root"},
  "symbols": {
    "Round": {"placements": [{"kind": "ellipse", "w": 100, "h": 100, "fill": "#2060a0"}]},
    "Card": {"placements": [{"kind": "rect", "w": 100, "h": 100, "fill": "#2060a0", "radius": 0.04}]},
    "Framed": {"placements": [
      {"kind": "rect", "w": 100, "h": 100, "fill": "#2060a0", "line": "#c03030", "lineWidth": 10, "radius": 10}
    ]},
    "Layer": {"placements": []},
    "Words": {"placements": [{"kind": "text", "w": 1000, "h": 30, "text": "Hello there", "size": 20, "colour": "#000000"}]},
    "Plain": {"placements": [{"kind": "rect", "w": 100, "h": 100, "fill": "#2060a0"}]},
    "Small": {"placements": [{"kind": "ellipse", "w": 100, "h": 60, "fill": "#2060a0"}]},
    "Root": {"placements": [
      {"symbol": "Round", "name": "round", "visible": false},
      {"symbol": "Card", "name": "card", "visible": false},
      {"symbol": "Framed", "name": "framed", "visible": false},
      {"symbol": "Small", "name": "small", "visible": false},
      {"symbol": "Layer", "name": "pen", "visible": false},
      {"symbol": "Words", "name": "words", "visible": false},
      {"symbol": "Plain", "name": "plain", "visible": false}
    ]}
  }
})";

constexpr Uint32 kWhite = 0xffffff, kBlue = 0x2060a0, kRed = 0xc03030, kGreen = 0x208040;
constexpr int kWindowW = 960, kWindowH = 540;  // the stage at twice its size

std::size_t peak_rss_kb() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    std::size_t kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtoul(line + 6, nullptr, 10);
    std::fclose(f);
    return kb;
}

class HugeShapesTest : public ::testing::Test {
public:
    void SetUp() override { make(); }
    void TearDown() override { drop(); }

    void make() {
        harness_ = std::make_unique<Harness>(Library::from_json(kFixture, "book.json"), Registry{});
        harness_->start();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWindowW, kWindowH, 32, SDL_PIXELFORMAT_RGB888);
        ASSERT_NE(surface_, nullptr) << SDL_GetError();
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(sdl_, nullptr) << SDL_GetError();
        renderer_ = std::make_unique<SdlRenderer>(sdl_, "/nonexistent");
        general_surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWindowW, kWindowH, 32, SDL_PIXELFORMAT_RGB888);
        ASSERT_NE(general_surface_, nullptr) << SDL_GetError();
        general_sdl_ = SDL_CreateSoftwareRenderer(general_surface_);
        ASSERT_NE(general_sdl_, nullptr) << SDL_GetError();
        general_ = std::make_unique<SdlRenderer>(general_sdl_, "/nonexistent");
        general_->set_fast_paths(false);
    }
    void drop() {
        renderer_.reset();
        general_.reset();
        for (SDL_Renderer** r : {&sdl_, &general_sdl_}) {
            if (*r) SDL_DestroyRenderer(*r);
            *r = nullptr;
        }
        for (SDL_Surface** s : {&surface_, &general_surface_}) {
            if (*s) SDL_FreeSurface(*s);
            *s = nullptr;
        }
    }

    void draw() {
        harness_->frames(1);
        renderer_->render(harness_->stage());
        SDL_RenderPresent(sdl_);
        general_->render(harness_->stage());
        SDL_RenderPresent(general_sdl_);
    }
    // Pixels where the fast paths and the general ones differ (in colour: the fourth byte is unused).
    int differing() const {
        int n = 0;
        for (int y = 0; y < kWindowH; ++y) {
            const auto* p =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch);
            const auto* q = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(general_surface_->pixels) +
                                                            y * general_surface_->pitch);
            for (int x = 0; x < kWindowW; ++x) n += ((p[x] ^ q[x]) & 0xffffffu) != 0;
        }
        return n;
    }
    // The colour at a stage point.
    Uint32 at(double x, double y) const {
        const int wx = static_cast<int>(x * 2), wy = static_cast<int>(y * 2);
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + wy * surface_->pitch)[wx] &
               0xffffffu;
    }
    Clip& show(const char* name, double x, double y, double scale) {
        Clip& c = *harness_->find(std::string("root/") + name);
        c.set_visible(true);
        c.set_position(x, y);
        c.set_scale_x(scale);
        c.set_scale_y(scale);
        return c;
    }

    std::unique_ptr<Harness> harness_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    // The same frames drawn on the general paths, which neither split shapes nor leave out
    // what lies under opaque blocks.
    SDL_Surface* general_surface_ = nullptr;
    SDL_Renderer* general_sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> general_;
};

TEST_F(HugeShapesTest, CostWhatTheWindowDoesAndShowThePartInView) {
    struct Probe {
        double x, y;
        Uint32 colour;
    };
    struct Case {
        const char* what;
        std::function<void(HugeShapesTest&)> set_up;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {"an ellipse of 30000, its left edge at x 100",
         [](HugeShapesTest& t) { t.show("round", 100, 135 - 15000, 300); },
         {{90, 135, kWhite}, {110, 135, kBlue}, {105, 5, kBlue}, {470, 265, kBlue}, {96, 5, kWhite}}},
        {"an ellipse of a million, its top at y 200",
         [](HugeShapesTest& t) { t.show("round", 240 - 5e5, 200, 1e4); },
         {{240, 190, kWhite}, {240, 210, kBlue}, {5, 210, kBlue}, {475, 195, kWhite}, {240, 265, kBlue}}},
        {"a rounded rectangle of 1e5, its corner at (100, 50)",
         [](HugeShapesTest& t) { t.show("card", 100, 50, 1000); },
         {{102, 52, kWhite}, {150, 100, kBlue}, {95, 100, kWhite}, {200, 45, kWhite}, {475, 265, kBlue}}},
        {"a stroke 1e9 wide, its inner edge at x 200",
         [](HugeShapesTest& t) { t.show("framed", 200 - 5e8, 135 - 5e9, 1e8); },
         {{190, 135, kRed}, {5, 5, kRed}, {210, 135, kBlue}, {475, 265, kBlue}}},
        {"a line 1e9 wide, its upper edge at y 100",
         [](HugeShapesTest& t) {
             Clip& pen = *t.harness_->find("root/pen");
             pen.set_visible(true);
             pen.draw_line_style(1e9, kGreen);
             pen.draw_move_to(-1e10, 5e8 + 100);
             pen.draw_line_to(1e10, 5e8 + 100);
         },
         {{240, 95, kWhite}, {240, 105, kGreen}, {5, 265, kGreen}, {5, 5, kWhite}}},
        {"a plain rectangle of 1e12, its left edge at x 200",
         [](HugeShapesTest& t) { t.show("plain", 200, -5e11, 1e10); },
         {{190, 135, kWhite}, {210, 135, kBlue}, {475, 5, kBlue}}},
        // Its glyphs would be larger than any texture: it is left out, at no cost.
        {"a text scaled a hundred times",
         [](HugeShapesTest& t) { t.show("words", 0, 0, 100); },
         {{240, 135, kWhite}, {5, 5, kWhite}}},
    };
    const double window_pixels = static_cast<double>(kWindowW) * kWindowH;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drop();
        make();
        const std::size_t rss_before = peak_rss_kb();
        c.set_up(*this);
        draw();
        draw();
        // The view with its margins, at most: about what the window holds, twice over.
        EXPECT_LE(renderer_->largest_shape_raster(), 2.5 * window_pixels);
        EXPECT_LE(renderer_->cached_shape_pixels(), 2.5 * window_pixels);
        EXPECT_LT(peak_rss_kb() - rss_before, 100u * 1024);
        for (const Probe& p : c.probes) EXPECT_EQ(at(p.x, p.y), p.colour) << "at " << p.x << ", " << p.y;
        EXPECT_EQ(differing(), 0) << "pixels differing between the fast and the general paths";
        EXPECT_LE(general_->largest_shape_raster(), 2.5 * window_pixels);
    }
}

// A huge shape's part around the view is made again only when the view leaves it; a
// shape wholly on screen is made once however it moves.
TEST_F(HugeShapesTest, ArePartlyMadeAgainOnlyWhenTheViewLeavesThePartHeld) {
    Clip& round = show("round", 100, 135 - 15000, 300);
    draw();
    const std::size_t made = renderer_->shape_rasterisations();
    round.set_x(104);  // within the margin around the view
    draw();
    EXPECT_EQ(renderer_->shape_rasterisations(), made);
    EXPECT_EQ(at(102, 135), kWhite);
    EXPECT_EQ(at(108, 135), kBlue);
    round.set_x(-29600);  // far along: its right edge now in view at x 400
    draw();
    EXPECT_EQ(renderer_->shape_rasterisations(), made + 1);
    EXPECT_EQ(at(395, 135), kBlue);
    EXPECT_EQ(at(405, 135), kWhite);
    EXPECT_LE(renderer_->cached_shape_pixels(), 2.5 * kWindowW * kWindowH);

    Clip& small = show("small", 10, 10, 1);
    round.set_visible(false);
    draw();
    const std::size_t once = renderer_->shape_rasterisations();
    for (double x : {30.0, 200.0, 370.0}) {
        small.set_position(x, x / 2);
        draw();
        EXPECT_EQ(at(x + 50, x / 2 + 30), kBlue);
    }
    EXPECT_EQ(renderer_->shape_rasterisations(), once);
}

}  // namespace
}  // namespace platform
