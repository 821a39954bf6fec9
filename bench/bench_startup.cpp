// From nothing to the first presented frame, inside one process: read and check the
// real content, open the window, the renderer and the sound device, make the root
// screen and show its first frame; then everything is closed again.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/AppFolder.h"
#include "app/Book.h"
#include "platform/Library.h"
#include "platform/Registry.h"
#include "platform/Stage.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlSoundService.h"
#include "platform/sdl/SdlWindow.h"

namespace {

using namespace platform;

const char* g_argv0 = nullptr;

void BM_StartToFirstFrame(benchmark::State& state) {
    const auto app_dir = app::find_app_folder(g_argv0);
    for (auto _ : state) {
        const Library library = Library::load(app_dir);
        Registry registry;
        book::register_book(registry);
        SdlWindow window("bench", library.stage().width, library.stage().height);
        SdlSoundService sound(app_dir);
        SdlRenderer renderer(window.sdl_renderer(), app_dir);
        Stage stage(library, registry, sound, window);
        stage.set_renderer(&renderer);
        stage.start();
        stage.advance(0);
        window.present();
        state.SetLabel(window.renderer_name());
    }
}

}  // namespace

BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) {
    g_argv0 = argv[0];
    // No sound is heard here; the device is opened all the same, as the program does.
    setenv("SDL_AUDIODRIVER", "disk", 0);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
