#pragma once

#include <string>
#include <vector>

#include "platform/WindowService.h"

namespace platform {

// Logs window requests: "window fullscreen", "window focusrect off|on", "window quit".
class RecordingWindowService : public WindowService {
public:
    void set_fullscreen() override { record("window fullscreen"); }
    void set_focus_rect(bool on) override { record(on ? "window focusrect on" : "window focusrect off"); }
    void quit() override {
        record("window quit");
        quit_requested_ = true;
    }
    bool quit_requested() const { return quit_requested_; }
    const std::vector<std::string>& log() const { return log_; }
    void clear() { log_.clear(); }
    // Every line is also appended to `trace`, to interleave it with other recorders.
    void echo_to(std::vector<std::string>* trace) { trace_ = trace; }

private:
    void record(std::string line) {
        if (trace_) trace_->push_back(line);
        log_.push_back(std::move(line));
    }
    std::vector<std::string>* trace_ = nullptr;
    std::vector<std::string> log_;
    bool quit_requested_ = false;
};

}  // namespace platform
