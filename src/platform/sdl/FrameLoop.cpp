#include "platform/sdl/FrameLoop.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>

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

FrameLoop::FrameLoop(Stage& stage, SdlWindow& window) : stage_(stage), window_(window) {}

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

int FrameLoop::run() {
    install_signal_handlers();  // again, in case SDL put its own in since
    origin_ms_ = ticks_ms() - stage_.now_ms();
    const double period = 1000.0 / std::max(1.0, stage_.frame_rate());
    double next_frame = now_ms();

    while (!stop_ && !window_.quit_requested() && !g_terminate.load()) {
        double now = now_ms();
        redraw_ = stage_.take_dirty() || redraw_;
        const double timer = stage_.next_timer_due();
        const bool timer_due = timer >= 0 && timer <= now;
        const bool wanted = redraw_ || timer_due || stage_.animating();

        if (wanted && now >= next_frame) {
            stage_.advance(now);
            window_.present();
            ++frames_;
            // What changed during the frame was drawn in it.
            stage_.take_dirty();
            redraw_ = false;
            next_frame += period;
            // Fallen behind (a slow frame, or the first after a still spell): start
            // the beat again from now rather than racing to catch up.
            if (next_frame <= now) next_frame = now + period;
            window_.show_cursor(stage_.cursor());
            continue;  // events are read below only when there is time to wait
        }

        double wait;
        if (wanted) {
            wait = next_frame - now;
        } else {
            wait = kIdleWaitMs;
            if (timer >= 0) wait = std::min(wait, timer - now);
        }
        SDL_Event e;
        const int ms = std::max(0, static_cast<int>(std::ceil(wait)));
        if (SDL_WaitEventTimeout(&e, ms)) {
            handle(e);
            while (!stop_ && SDL_PollEvent(&e)) handle(e);
        }
        window_.show_cursor(stage_.cursor());
    }
    return 0;
}

}  // namespace platform
