// The cost of one displayed frame of a busy screen with the software renderer: 60 cards,
// each a rounded rectangle, an outline, a round badge and a text, advanced and presented.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Library.h"
#include "platform/RecordingSoundService.h"
#include "platform/Registry.h"
#include "platform/Stage.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"

namespace {

using namespace platform;

std::string busy_screen() {
    std::string cards;
    for (int i = 0; i < 60; ++i) {
        if (i) cards += ",";
        cards += R"({"symbol": "Card", "name": "card)" + std::to_string(i) + R"(", "x": )" +
                 std::to_string(20 + (i % 10) * 125) + R"(, "y": )" + std::to_string(20 + (i / 10) * 115) + "}";
    }
    return R"({
      "stage": {"width": 1280, "height": 720, "fps": 30, "background": "#f7f4ec", "root": "Busy"},
      "symbols": {
        "Card": {"placements": [
          {"kind": "rect", "w": 115, "h": 100, "fill": "#ffffff", "line": "#336699", "lineWidth": 2, "radius": 10},
          {"kind": "ellipse", "x": 85, "y": 8, "w": 22, "h": 22, "fill": "#ffcc00"},
          {"kind": "text", "name": "label", "x": 6, "y": 36, "w": 103, "h": 60,
           "text": "Solids, liquids and gases", "size": 16, "colour": "#222222", "align": "center"}
        ]},
        "Busy": {"placements": [)" +
           cards + "]}}}";
}

struct Screen {
    Library library = Library::from_json(busy_screen(), "busy.json");
    Registry registry;
    RecordingSoundService sound;
    SdlWindow window{"bench", library.stage().width, library.stage().height};
    SdlRenderer renderer{window.sdl_renderer(), "/nonexistent"};
    Stage stage{library, registry, sound, window};
    double now = 0;

    Screen() {
        stage.set_renderer(&renderer);
        stage.start();
    }
    void frame() {
        now += 1000.0 / 30;
        stage.advance(now);
        window.present();
    }
};

void prepare_environment() {
    // The software renderer is the one measured; without a display, an offscreen window.
    setenv("SDL_RENDER_DRIVER", "software", 0);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
}

// Everything as it was: the texts come from the cache.
void BM_FrameStill(benchmark::State& state) {
    Screen s;
    s.frame();
    for (auto _ : state) s.frame();
    state.SetLabel(s.window.renderer_name());
}

// Every text set anew each frame: 60 rasterisations per frame, the worst case.
void BM_FrameAllTextsChanging(benchmark::State& state) {
    Screen s;
    s.frame();
    Clip& root = *s.stage.root().child_at(0);
    int n = 0;
    for (auto _ : state) {
        ++n;
        for (std::size_t i = 0; i < root.num_children(); ++i)
            root.child_at(i)->child("label")->set_text("Frame " + std::to_string(n) + " card " + std::to_string(i));
        s.frame();
    }
    state.SetLabel(s.window.renderer_name());
}

}  // namespace

BENCHMARK(BM_FrameStill)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameAllTextsChanging)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
    prepare_environment();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
