#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform {

// A sound opened from a file. It may be played any number of times; each play gets
// a channel of its own. A file that is missing or unreadable gives a silent sound.
class Sound {
public:
    explicit Sound(std::string path) : path_(std::move(path)) {}
    virtual ~Sound() = default;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// One play of a sound; stopping it silences that play only.
struct Channel {
    int id = 0;
    bool operator==(const Channel&) const = default;
};

class SoundService {
public:
    virtual ~SoundService() = default;
    // Path relative to the application's folder. Never fails: a bad file is silent.
    virtual std::shared_ptr<Sound> open(const std::string& path) = 0;
    // No channel when none is free, there is no device, or the sound is silent.
    virtual std::optional<Channel> play(const std::shared_ptr<Sound>& sound) = 0;
    virtual void stop(Channel channel) = 0;
    virtual void stop_all() = 0;
};

}  // namespace platform
