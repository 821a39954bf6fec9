#pragma once

#include "platform/Stage.h"
#include "platform/sdl/SdlWindow.h"

union SDL_Event;

namespace platform {

// Runs the stage in the window: one displayed frame per period of the content's frame
// rate while anything moves, none at all while the screen is still. It sleeps in the
// event wait until the next frame, the next timer or the next event, so an idle screen
// costs next to nothing. Frames are paced by the clock, never by the display's refresh
// (the software renderer claims vsync without keeping it).
class FrameLoop {
public:
    FrameLoop(Stage& stage, SdlWindow& window);

    // Until the window closes, the book quits, or SIGTERM/SIGINT arrives. Returns the
    // exit status (0).
    int run();

    // Frames shown so far (for benchmarks).
    long frames_shown() const { return frames_; }

    // SIGTERM and SIGINT end the loop cleanly, also when they come before it runs.
    // Installed before SDL starts, so that SDL keeps its own handlers out; the event wait
    // notices the signal at once or after the idle wait at the latest.
    static void install_signal_handlers();

    // The longest sleep while nothing is due, in milliseconds.
    static constexpr int kIdleWaitMs = 500;

private:
    void handle(const SDL_Event& e);
    double now_ms() const;

    Stage& stage_;
    SdlWindow& window_;
    double origin_ms_ = 0;
    bool stop_ = false;
    bool redraw_ = true;  // the window needs painting though the stage did not change
    long frames_ = 0;
};

}  // namespace platform
