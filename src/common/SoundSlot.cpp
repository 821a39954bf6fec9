/*
 * Stops and empties the slot before each new play; writes go straight to the owner's fields, held
 * by reference.
 */
#include "common/SoundSlot.h"

namespace book {

void SoundSlot::clear(platform::SoundService& service) {
    if (!sound_) return;
    if (channel_) service.stop(*channel_);
    sound_.reset();
    channel_.reset();
}

void SoundSlot::play(platform::SoundService& service, const std::string& path) {
    clear(service);
    sound_ = service.open(path);
    channel_ = service.play(sound_);
}

}  // namespace book
