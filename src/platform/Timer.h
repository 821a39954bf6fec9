#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

class Clip;
class Stage;

// A repeating timer made by the stage for a clip. It ticks only while running and while
// both the timer and its owner are alive; dropping the last handle ends it.
class Timer {
public:
    Timer(Stage& stage, std::weak_ptr<const Clip> owner, double period_ms);

    void start();
    void stop() { running_ = false; }
    bool running() const { return running_; }
    double period_ms() const { return period_ms_; }
    int ticks() const { return ticks_; }
    // One tick handler, known by its key; setting it again under the same key replaces it.
    void set_tick(const std::string& key, std::function<void()> fn);
    void clear_tick(const std::string& key);
    bool has_tick() const { return static_cast<bool>(tick_); }

private:
    friend class Stage;
    bool owner_alive() const { return !owner_.expired(); }
    void fire();

    Stage& stage_;
    std::weak_ptr<const Clip> owner_;
    double period_ms_;
    bool running_ = false;
    double due_ms_ = 0;
    int ticks_ = 0;
    std::string key_;
    std::shared_ptr<std::function<void()>> tick_;
};

}  // namespace platform
