#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/SoundService.h"

namespace platform {

// A sound as opened from its MP3 file, in one of three forms:
//  - silent: the file is missing, empty, no regular file, or does not decode from its start.
//    Playing it gets no channel, so the caller goes on exactly as if no sound device were there.
//  - decoded: a short effect, decoded once at the device's rate and kept for every play.
//  - streamed: anything longer; each play reads the file afresh while it is heard, so opening
//    costs the same for a minute of narration as for a second.
//    A play finds the file as it is then: one that has become a FIFO gets no channel.
class FileSound : public Sound {
public:
    enum class Form { silent, decoded, streamed };

    // Effects up to this long are decoded whole when opened (a millisecond or two); longer
    // sounds are streamed, which starts sooner than decoding them would.
    static constexpr double kLongestDecoded = 1.0;

    // `name` is what the caller asked for; `file` is where it is on disk. Reads only the start of
    // a long file.
    static std::shared_ptr<FileSound> load(const std::string& file, std::string name, int device_rate);
    static std::shared_ptr<FileSound> silent(std::string name);

    FileSound(std::string name, std::string file, Form form, std::shared_ptr<const std::vector<float>> frames);

    Form form() const { return form_; }
    const std::string& file() const { return file_; }
    // Decoded form: interleaved stereo frames at the device's rate.
    const std::shared_ptr<const std::vector<float>>& frames() const { return frames_; }

private:
    std::string file_;
    Form form_;
    std::shared_ptr<const std::vector<float>> frames_;
};

}  // namespace platform
