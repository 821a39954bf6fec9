#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/SoundService.h"

namespace book {

// The sound slot behind a row of read buttons. An owner (a lesson page, a listen strip,
// an exercise with a question button) inherits it, so the three fields are the owner's
// own: the sound opened last, the channel playing it, and the flag that is up while a
// play request runs.
class ReadSlot {
public:
    std::shared_ptr<platform::Sound> mySound;
    std::optional<platform::Channel> myChannel;
    bool soundbtns = false;

    // What every owner does on entry: no sound, and a channel that plays nothing.
    void empty_read_slot();

    // One play request. `path` builds the file name at this moment, by the owner's rule;
    // the sound is opened anew and played once from its start. A play that yields no
    // channel leaves `myChannel` empty, so the next request has nothing to stop.
    void play_in_read_slot(platform::SoundService& sound, const std::function<std::string()>& path);
};

}  // namespace book
