#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/SoundService.h"

namespace platform {

class Mixer;

// The sounds the user hears: MP3 files from the application's folder, mixed into the
// computer's audio device. Without a device (none there, none that opens, or SDL's dummy
// driver chosen) the program runs silent: every play gets no channel.
class SdlSoundService : public SoundService {
public:
    explicit SdlSoundService(std::filesystem::path app_folder);
    ~SdlSoundService() override;
    SdlSoundService(const SdlSoundService&) = delete;
    SdlSoundService& operator=(const SdlSoundService&) = delete;

    // A path that could lead out of the application's folder opens as a silent sound.
    std::shared_ptr<Sound> open(const std::string& path) override;
    std::optional<Channel> play(const std::shared_ptr<Sound>& sound) override;
    void stop(Channel channel) override;
    void stop_all() override;

    bool has_device() const { return mixer_ != nullptr; }
    // Frames per second of the device; 0 without one.
    int device_rate() const;

    // The file that `path` names inside `folder`, or nothing if it is empty, absolute, or has a
    // ".." part anywhere: sounds are only ever read from inside the application's folder.
    static std::optional<std::filesystem::path> resolve(const std::filesystem::path& folder, const std::string& path);

private:
    static void fill(void* self, std::uint8_t* stream, int bytes);

    std::filesystem::path folder_;
    bool audio_started_ = false;
    std::uint32_t device_ = 0;
    std::unique_ptr<Mixer> mixer_;
};

}  // namespace platform
