#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/SoundService.h"

namespace platform {

// Logs what the program asked to hear, one line per request:
//   open PATH / play PATH chN / play PATH none / stop chN / stopall
class RecordingSoundService : public SoundService {
public:
    std::shared_ptr<Sound> open(const std::string& path) override;
    std::optional<Channel> play(const std::shared_ptr<Sound>& sound) override;
    void stop(Channel channel) override;
    void stop_all() override;

    // A missing file opens as a silent sound: its plays get no channel.
    void set_missing(const std::string& path) { missing_.insert(path); }
    void set_no_free_channel(bool none) { no_free_channel_ = none; }

    const std::vector<std::string>& log() const { return log_; }
    // The log since the last take, then forgets it.
    std::vector<std::string> take();
    void clear() { log_.clear(); }
    std::string joined(const char* separator = "\n") const;
    // Every line is also appended to `trace`, to interleave it with other recorders.
    void echo_to(std::vector<std::string>* trace) { trace_ = trace; }

private:
    class RecordedSound;
    void record(std::string line);
    std::vector<std::string>* trace_ = nullptr;
    std::vector<std::string> log_;
    std::set<std::string> missing_;
    bool no_free_channel_ = false;
    int next_channel_ = 1;
};

}  // namespace platform
