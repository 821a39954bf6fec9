#pragma once

#include "platform/Stage.h"
#include "platform/sdl/SdlWindow.h"

union SDL_Event;

namespace platform {

// Runs the stage in the window. Every pass first reads and dispatches all pending input,
// each event with the stage's clock brought to the real time, so a slow frame delays input
// by one frame at most and what an input starts, starts now. Then it runs a frame if one
// is due (something moves, changed or a timer is due) and draws it only when something
// drawn changed, at most once per period of the content's frame rate. It sleeps in the
// event wait until the next frame, the next timer or the next event, so a still screen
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

    // For the desktop tests: this environment variable names milliseconds added to each
    // frame, to show how input fares when frames are slow.
    static constexpr const char* kSlowFrameVariable = "COMPANION_TEST_SLOW_FRAME_MS";

private:
    void handle(const SDL_Event& e);
    void dispatch(const SDL_Event& e);
    void run_frame(double now);
    double now_ms() const;

    Stage& stage_;
    SdlWindow& window_;
    double origin_ms_ = 0;
    bool stop_ = false;
    bool redraw_ = true;  // the window needs painting though the stage did not change
    long frames_ = 0;
    int slow_frame_ms_ = 0;
};

}  // namespace platform
