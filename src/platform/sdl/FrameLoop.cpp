#include "platform/sdl/FrameLoop.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdlib>

namespace platform {

namespace {

std::atomic<bool> g_terminate{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void on_terminate_signal(int) { g_terminate.store(true); }

double ticks_ms() { return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 / SDL_GetPerformanceFrequency(); }

}  // namespace

void FrameLoop::install_signal_handlers() {
    struct sigaction sa {};
    sa.sa_handler = on_terminate_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: let a sleeping wait return early where it can
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

FrameLoop::FrameLoop(Stage& stage, SdlWindow& window) : stage_(stage), window_(window) {
    if (const char* slow = std::getenv(kSlowFrameVariable)) slow_frame_ms_ = std::clamp(std::atoi(slow), 0, 10'000);
}

double FrameLoop::now_ms() const { return ticks_ms() - origin_ms_; }

void FrameLoop::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: stop_ = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: stop_ = true; break;
                case SDL_WINDOWEVENT_LEAVE:
                    // The pointer left the window: what it hovered is rolled out, unless
                    // something is being dragged, which stays where it was let go of.
                    if (!stage_.dragged()) stage_.pointer_move({-1e6, -1e6});
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SIZE_CHANGED: redraw_ = true; break;
                default: break;
            }
            break;
        case SDL_MOUSEMOTION: stage_.pointer_move(window_.to_stage(e.motion.x, e.motion.y)); break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            stage_.pointer_move(window_.to_stage(e.button.x, e.button.y));
            stage_.pointer_press();
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            stage_.pointer_move(window_.to_stage(e.button.x, e.button.y));
            stage_.pointer_release();
            break;
        default: break;
    }
}

void FrameLoop::dispatch(const SDL_Event& e) {
    // What this input starts (a tween, a timer, a move) takes its start from now, not
    // from the last drawn frame, however long ago that was.
    stage_.set_clock(now_ms());
    handle(e);
}

void FrameLoop::run_frame(double now) {
    const bool drawn = stage_.advance(now, redraw_ ? Stage::Draw::Always : Stage::Draw::IfChanged);
    if (slow_frame_ms_ > 0) SDL_Delay(static_cast<Uint32>(slow_frame_ms_));
    if (drawn) {
        window_.present();
        ++frames_;
        redraw_ = false;
    }
    stage_.take_dirty();
}

int FrameLoop::run() {
    install_signal_handlers();  // again, in case SDL put its own in since
    origin_ms_ = ticks_ms() - stage_.now_ms();
    const double period = 1000.0 / std::max(1.0, stage_.frame_rate());
    double next_frame = now_ms();
    auto running = [&] { return !stop_ && !window_.quit_requested() && !g_terminate.load(); };

    while (running()) {
        // Input first, on every pass: it never waits behind more than the frame that ran.
        SDL_Event e;
        while (running() && SDL_PollEvent(&e)) dispatch(e);
        if (!running()) break;
        window_.show_cursor(stage_.cursor());

        double now = now_ms();
        const double timer = stage_.next_timer_due();
        const bool timer_due = timer >= 0 && timer <= now;
        const bool wanted = redraw_ || stage_.changed() || timer_due || stage_.animating();

        if (wanted && now >= next_frame) {
            run_frame(now);
            window_.show_cursor(stage_.cursor());
            // The beat goes on from the frame's own slot, or starts again from this frame
            // when it had fallen behind (the first frame after a still spell). A frame
            // slower than the period is measured when it has ended: the next one may
            // follow at once, but only after the next pass has read the input.
            next_frame += period;
            if (next_frame <= now) next_frame = now + period;
            next_frame = std::max(next_frame, now_ms());
            continue;
        }

        double wait;
        if (wanted) {
            wait = next_frame - now;
        } else {
            wait = kIdleWaitMs;
            if (timer >= 0) wait = std::min(wait, timer - now);
        }
        const int ms = std::max(0, static_cast<int>(std::ceil(wait)));
        if (SDL_WaitEventTimeout(&e, ms)) dispatch(e);
    }
    return 0;
}

}  // namespace platform
