#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/sdl/X11Session.h"

namespace platform {

namespace {

// An OpenGL renderer whose OpenGL is itself drawn by the CPU (Mesa's llvmpipe on a
// machine without a usable GPU) costs several times what SDL's own software renderer
// does for the same frames.
bool drawn_by_cpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get_string) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto* name = reinterpret_cast<const char*>(get_string(kGlRenderer));
    return name &&
           (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") || std::strstr(name, "Software Rasterizer"));
}

// Whether the folder (/dev/dri on Linux) holds a GPU render node.
bool gpu_render_node(const std::filesystem::path& dri) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dri, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

// Whether a GPU renderer is worth trying: one asked for by name (any but "software"), or
// else a GPU render node in /dev/dri. Without one, an accelerated renderer could only be
// OpenGL drawn by the CPU, which drawn_by_cpu() would turn down after paying for it.
bool gpu_wanted() {
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (chosen && *chosen) return std::strcmp(chosen, "software") != 0;
    return gpu_render_node("/dev/dri");
}

}  // namespace

SdlWindow::SdlWindow(const std::string& title, double stage_w, double stage_h) : stage_w_(stage_w), stage_h_(stage_h) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot start the display: ") + SDL_GetError());
    // Where no display answers, SDL falls back to drawing off screen: a program nobody
    // could see. Only when asked for by name (tests, benchmarks) is that wanted.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!(asked && *asked) && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open the window: no display to show it on (is DISPLAY set?)");
    }
    // Pictures scaled to the window are filtered; text is rasterised at its final size.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The software renderer is there for when no GPU renderer works: let it put its
    // pixels on the screen directly rather than through a hidden GPU texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    // Windowed, the stage at its own size, shrunk to fit the screen if it is smaller.
    int w = static_cast<int>(std::lround(stage_w)), h = static_cast<int>(std::lround(stage_h));
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const double fit = std::min({1.0, usable.w / stage_w, usable.h / stage_h});
        w = std::max(1, static_cast<int>(stage_w * fit));
        h = std::max(1, static_cast<int>(stage_h * fit));
    }
    const Uint32 flags = SDL_WINDOW_RESIZABLE;
    // The GPU is tried only where there can be one; elsewhere the window is made without
    // OpenGL, so the GL stack (and the CPU rasteriser it would fall back to) is never loaded.
    const bool try_gpu = gpu_wanted();
    if (try_gpu)
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                   flags | SDL_WINDOW_OPENGL);
    if (!window_)
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        std::string msg = std::string("cannot open the window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(msg);
    }
    if (try_gpu) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        if (renderer_ && !(chosen && *chosen) && drawn_by_cpu(renderer_)) {
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        }
    }
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        std::string msg = std::string("cannot draw in the window: ") + SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(msg);
    }
    arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    if (arrow_) SDL_SetCursor(arrow_);
}

SdlWindow::~SdlWindow() {
    if (hand_) SDL_FreeCursor(hand_);
    if (arrow_) SDL_FreeCursor(arrow_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last one out lets SDL release what it keeps beside its subsystems.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void SdlWindow::set_fullscreen() {
    if (X11Session::lacks_window_manager(window_)) {
        // SDL would take the size of the screen for granted while the window stays as it
        // is; with no window manager in the way, the window can simply cover the screen.
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) != 0) return;
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, bounds.x, bounds.y);
        SDL_SetWindowSize(window_, bounds.w, bounds.h);
        covering_screen_ = true;
        return;
    }
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool SdlWindow::fullscreen() const {
    return covering_screen_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

std::string SdlWindow::renderer_name() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return {};
    return info.name;
}

bool SdlWindow::software() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Point SdlWindow::to_stage(int x, int y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return Letterbox(stage_w_, stage_h_, w, h).to_stage(Point{static_cast<double>(x), static_cast<double>(y)});
}

void SdlWindow::show_cursor(Cursor c) {
    if (c == shown_) return;
    shown_ = c;
    SDL_Cursor* wanted = c == Cursor::Hand ? hand_ : arrow_;
    if (wanted) SDL_SetCursor(wanted);
}

void SdlWindow::present() { SDL_RenderPresent(renderer_); }

}  // namespace platform
