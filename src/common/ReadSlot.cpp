#include "common/ReadSlot.h"

namespace book {

void ReadSlot::empty_read_slot() {
    mySound.reset();
    myChannel.reset();
    soundbtns = false;
}

void ReadSlot::play_in_read_slot(platform::SoundService& sound, const std::function<std::string()>& path) {
    // Requests run one at a time to their end, so the flag is down whenever one starts;
    // the test only guards against a request arriving from inside another.
    if (soundbtns) {
        soundbtns = false;
        return;
    }
    if (myChannel) {
        sound.stop(*myChannel);
        myChannel.reset();
    }
    soundbtns = true;
    auto opened = sound.open(path());
    auto channel = sound.play(opened);
    mySound = std::move(opened);
    myChannel = channel;
    soundbtns = false;
}

}  // namespace book
