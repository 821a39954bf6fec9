#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

// Whether libwayland could find a compositor: without XDG_RUNTIME_DIR only an absolute
// WAYLAND_DISPLAY or a socket handed over leads to one, and libwayland says so on stderr
// itself before it gives up.
bool wayland_reachable() {
    if (std::getenv("WAYLAND_SOCKET")) return true;
    const char* name = std::getenv("WAYLAND_DISPLAY");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return (name && name[0] == '/') || (runtime && *runtime);
}

// Starts SDL's video on the driver named.
bool start_video(const char* driver) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return started;
}

// A new client may be turned away by a busy X server, or by one still starting: the
// display is tried this many times, the waits between doubling, about 1.5 s in all.
constexpr int kDisplayAttempts = 6;
constexpr int kFirstRetryMs = 50;

}  // namespace

SdlWindow::SdlWindow(const std::string& title, double stage_w, double stage_h) : stage_w_(stage_w), stage_h_(stage_h) {
    start_display();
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

void SdlWindow::start_display() {
    // A driver asked for by name (tests and benchmarks draw off screen) is used as it is.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked && *asked) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw std::runtime_error(std::string("cannot start the display: ") + SDL_GetError());
        return;
    }
    // An X display named is the one the user looks at: it is used or its failure named.
    // Left to itself, SDL would fall back to drawing off screen, a program nobody sees.
    const char* x_display = std::getenv("DISPLAY");
    if (x_display && *x_display) {
        std::string why;
        for (int attempt = 1, wait_ms = kFirstRetryMs;; ++attempt, wait_ms *= 2) {
            if (start_video("x11")) return;
            why = SDL_GetError();
            if (attempt == kDisplayAttempts) break;
            SDL_Delay(static_cast<Uint32>(wait_ms));
        }
        if (const std::string reason = X11Session::unreachable(x_display); !reason.empty()) why += " (" + reason + ")";
        throw std::runtime_error(std::string("cannot open the window on the X display ") + x_display + ": " + why);
    }
    // No X display: SDL's other drivers in its own order, but for a Wayland that cannot be
    // reached and for drawing off screen.
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (!driver) continue;
        const std::string name = driver;
        if (name == "x11" || name == "offscreen" || name == "dummy" || name == "evdev") continue;
        if (name == "wayland" && !wayland_reachable()) continue;
        if (start_video(driver)) return;
    }
    throw std::runtime_error("cannot open the window: no display to show it on (is DISPLAY set?)");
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
