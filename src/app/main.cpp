// The desktop program: the book's content in a full-screen window, with its sounds.
// It takes no arguments and keeps no settings; everything comes from the application's
// folder (content/ and the sound tree beside it).
#include <cstdio>
#include <exception>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <memory>
#include <stdexcept>

#include "app/AppFolder.h"
#include "app/Book.h"
#include "platform/Library.h"
#include "platform/Registry.h"
#include "platform/Stage.h"
#include "platform/sdl/FrameLoop.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlSoundService.h"
#include "platform/sdl/SdlWindow.h"

namespace {

constexpr int kContentOrWindowError = 2;

int fail(const char* message) {
    std::fprintf(stderr, "companion: %s\n", message);
    return kContentOrWindowError;
}

int run(const char* argv0) {
    const auto app_dir = app::find_app_folder(argv0);

    std::unique_ptr<platform::Library> library;
    try {
        library = std::make_unique<platform::Library>(platform::Library::load(app_dir));
    } catch (const platform::ContentError& e) {
        return fail(e.what());
    }
    platform::Registry registry;
    book::register_book(registry);

    std::unique_ptr<platform::SdlWindow> window;
    try {
        window = std::make_unique<platform::SdlWindow>("Companion", library->stage().width, library->stage().height);
    } catch (const std::runtime_error& e) {
        return fail(e.what());
    }
    // Declared in this order so that they end in reverse: the clips first (they may
    // still hold sounds), then the sound device, the renderer's textures, the window.
    platform::SdlSoundService sound(app_dir);
    platform::SdlRenderer renderer(window->sdl_renderer(), app_dir);
    platform::Stage stage(*library, registry, sound, *window);
    stage.set_renderer(&renderer);

    try {
        stage.start();
        return platform::FrameLoop(stage, *window).run();
    } catch (const platform::ContentError& e) {
        return fail(e.what());
    }
}

// Pixel buffers of several megabytes come and go as pages are turned. Left to itself, glibc
// raises its threshold for mapping large blocks on their own to the size of the first one
// freed, after which they come from the heap and, freed, stay resident in its gaps. A fixed
// threshold keeps each one a mapping of its own, given back to the system when freed.
void keep_large_blocks_apart() {
#if defined(__GLIBC__)
    constexpr int kLargeBlock = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargeBlock);
#endif
}

}  // namespace

int main(int, char** argv) {
    keep_large_blocks_apart();
    platform::FrameLoop::install_signal_handlers();
    try {
        return run(argv[0]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "companion: %s\n", e.what());
        return 1;
    }
}
