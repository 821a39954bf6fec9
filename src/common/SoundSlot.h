#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/SoundService.h"

namespace book {

// A view over an owner's sound and channel fields (a title, narration or read slot):
// a new sound started through the slot first stops the one the slot still holds, so
// the slot never has two plays of its own running.
class SoundSlot {
public:
    SoundSlot(std::shared_ptr<platform::Sound>& sound, std::optional<platform::Channel>& channel)
        : sound_(sound), channel_(channel) {}

    // Stops the slot's channel, if any, and empties the slot.
    void clear(platform::SoundService& service);
    // clear(), then opens `path` into the slot and plays it into the slot's channel.
    void play(platform::SoundService& service, const std::string& path);

private:
    std::shared_ptr<platform::Sound>& sound_;
    std::optional<platform::Channel>& channel_;
};

}  // namespace book
