#pragma once

#include <string>

#include "platform/Geometry.h"
#include "platform/Stage.h"
#include "platform/WindowService.h"
#include "platform/sdl/Letterbox.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Cursor;

namespace platform {

// The desktop window and its renderer. Where a GPU can be there (a render node, or a GPU
// renderer asked for by name), the window is made for an accelerated renderer from the
// start (so SDL need not rebuild it); elsewhere, and where that renderer would itself be
// drawn by the CPU, it gets SDL's software renderer. Throws std::runtime_error with SDL's
// message when no window opens. The X display in DISPLAY is waited for briefly, as a
// busy or starting server may turn a new client away at first.
class SdlWindow : public WindowService {
public:
    SdlWindow(const std::string& title, double stage_w, double stage_h);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // --- what the book asks of the window
    void set_fullscreen() override;
    // The program never draws a focus outline; the wish is only kept.
    void set_focus_rect(bool on) override { focus_rect_ = on; }
    void quit() override { quit_requested_ = true; }

    bool quit_requested() const { return quit_requested_; }
    bool focus_rect_wanted() const { return focus_rect_; }
    bool fullscreen() const;

    SDL_Window* sdl_window() const { return window_; }
    SDL_Renderer* sdl_renderer() const { return renderer_; }
    // The name of the renderer in use ("software", "opengl", ...).
    std::string renderer_name() const;
    bool software() const;

    // Window coordinates of the pointer (as SDL reports them) to stage coordinates.
    Point to_stage(int x, int y) const;
    void show_cursor(Cursor c);
    void present();

private:
    // Starts SDL's video on the display the user looks at, or throws saying why none.
    static void start_display();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Cursor* arrow_ = nullptr;
    SDL_Cursor* hand_ = nullptr;
    Cursor shown_ = Cursor::Arrow;
    double stage_w_, stage_h_;
    bool focus_rect_ = true;
    bool quit_requested_ = false;
    bool covering_screen_ = false;  // full screen made by hand, with no window manager
};

}  // namespace platform
