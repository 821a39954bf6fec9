/*
 * Keeps a timer's beat and handler, while the stage picks the due timer and calls fire.
 */
#include "platform/Timer.h"

#include "platform/Stage.h"

namespace platform {

Timer::Timer(Stage& stage, std::weak_ptr<const Clip> owner, double period_ms)
    : stage_(stage), owner_(std::move(owner)), period_ms_(period_ms > 1 ? period_ms : 1) {}

void Timer::start() {
    if (running_) return;
    running_ = true;
    due_ms_ = stage_.now_ms() + period_ms_;
}

void Timer::set_tick(const std::string& key, std::function<void()> fn) {
    key_ = key;
    tick_ = std::make_shared<std::function<void()>>(std::move(fn));
}

void Timer::clear_tick(const std::string& key) {
    if (key == key_) {
        tick_.reset();
        key_.clear();
    }
}

void Timer::fire() {
    ++ticks_;
    // Counted from the old due time, not the clock, so late frames don't shift the beat.
    due_ms_ += period_ms_;
    // The local copy keeps the handler alive if it clears or replaces itself while running.
    if (auto fn = tick_) (*fn)();
}

}  // namespace platform
