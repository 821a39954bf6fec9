#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Library.h"
#include "platform/RecordingSoundService.h"
#include "platform/RecordingWindowService.h"
#include "platform/Registry.h"
#include "platform/Stage.h"

namespace platform {

// The whole stage headless: content from a JSON fixture or the real book, the
// recording sound and window services, a clock driven by hand, and a pointer that
// acts through real hit testing, so a covered control cannot be clicked.
class Harness {
public:
    Harness(Library library, Registry registry);
    static Harness from_json(std::string_view json, Registry registry = {});

    Stage& stage() { return *parts_->stage; }
    RecordingSoundService& sound() { return parts_->sound; }
    RecordingWindowService& window() { return parts_->window; }
    const Library& library() const { return parts_->library; }
    // Sound and window requests together, in the order they were made.
    std::vector<std::string>& trace() { return parts_->trace; }
    std::vector<std::string> take_trace();

    // Makes the content's root symbol and puts it on the stage.
    Clip& start();
    Clip* root_screen() const;

    // --- the clock
    double now_ms() const { return now_ms_; }
    void frames(int n = 1);
    // Displayed frames until `ms` have passed (the last step may be shorter).
    void wait_ms(double ms);

    // --- finding clips: "root" then instance names, '/'-separated; a child without a
    // name is known by its symbol's name.
    Clip* find(std::string_view path) const;
    std::string path_of(const Clip& c) const;
    // Every live clip on the stage made of `symbol`, in display order.
    std::vector<Clip*> find_all(const std::string& symbol) const;
    static Point centre_of(const Clip& c);

    // --- the pointer; the path forms return false when nothing answers to the path.
    void move_to(Point p);
    void press();
    void release();
    void click_at(Point p);
    bool move_to(std::string_view path);
    bool press(std::string_view path);
    bool click(std::string_view path);
    bool drag(std::string_view from, std::string_view to);
    bool drag_to(std::string_view from, Point to);

private:
    // The stage refers to the library, the registry and the services by address, and
    // the recorders to the trace, so they live apart from the harness: a harness may
    // be moved (into an optional, out of a factory) and keeps working.
    struct Parts {
        Parts(Library l, Registry r) : library(std::move(l)), registry(std::move(r)) {}
        Library library;
        Registry registry;
        RecordingSoundService sound;
        RecordingWindowService window;
        std::vector<std::string> trace;
        std::unique_ptr<Stage> stage;  // last, so it goes first
    };
    std::unique_ptr<Parts> parts_;
    double now_ms_ = 0;
};

}  // namespace platform
