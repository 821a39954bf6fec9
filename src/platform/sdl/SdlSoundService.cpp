#include "platform/sdl/SdlSoundService.h"

#include <SDL.h>
#include <alsa/asoundlib.h>

#include <cstring>

#include "platform/sdl/FileSound.h"
#include "platform/sdl/Mixer.h"

namespace platform {

namespace {

// Rate asked for; the device may answer with its own, which the mixer then uses.
constexpr int kWantedRate = 48000;
// About 21 ms at 48 kHz: a click is heard at once, and the callback is not called too often.
constexpr int kWantedFrames = 1024;

// While SDL looks for a sound device, libasound reports each step of a failed lookup on
// stderr itself: eight lines at every start on a machine with no sound card. A missing
// device is no news (the program goes on silent), so the search is quiet; after it,
// libasound reports as it always does.
void ignore_alsa(const char*, int, const char*, int, const char*, ...) {}
class QuietAlsa {
public:
    QuietAlsa() { snd_lib_error_set_handler(ignore_alsa); }
    ~QuietAlsa() { snd_lib_error_set_handler(nullptr); }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;
};

}  // namespace

SdlSoundService::SdlSoundService(std::filesystem::path app_folder) : folder_(std::move(app_folder)) {
    const QuietAlsa quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    audio_started_ = true;
    // The dummy driver takes sound and throws it away: treat it as what it stands for, no device.
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::strcmp(driver, "dummy") == 0) return;

    SDL_AudioSpec wanted{};
    wanted.freq = kWantedRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = kWantedFrames;
    wanted.callback = [](void* self, Uint8* stream, int bytes) { fill(self, stream, bytes); };
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // Rate and buffer size are the device's choice; SDL turns our float stereo into whatever
    // sample format and speaker layout the device has.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(
        nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device == 0) return;
    device_ = device;
    // The device opens paused: the mixer is in place before the first callback.
    mixer_ = std::make_unique<Mixer>(obtained.freq);
    SDL_PauseAudioDevice(device_, 0);
}

SdlSoundService::~SdlSoundService() {
    // The callback stops before the mixer it calls goes away; the mixer then stops its decoder.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    mixer_.reset();
    if (audio_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSoundService::fill(void* self, std::uint8_t* stream, int bytes) {
    auto* service = static_cast<SdlSoundService*>(self);
    service->mixer_->mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

int SdlSoundService::device_rate() const { return mixer_ ? mixer_->rate() : 0; }

std::optional<std::filesystem::path> SdlSoundService::resolve(const std::filesystem::path& folder,
                                                              const std::string& path) {
    const std::filesystem::path relative(path);
    if (path.empty() || relative.is_absolute() || relative.has_root_path()) return std::nullopt;
    for (const auto& part : relative) {
        if (part == "..") return std::nullopt;
    }
    return folder / relative;
}

std::shared_ptr<Sound> SdlSoundService::open(const std::string& path) {
    // Without a device nothing would be heard: there is no point reading the file.
    if (!mixer_) return FileSound::silent(path);
    const auto file = resolve(folder_, path);
    if (!file) return FileSound::silent(path);
    return mixer_->open(file->string(), path);
}

std::optional<Channel> SdlSoundService::play(const std::shared_ptr<Sound>& sound) {
    if (!mixer_) return std::nullopt;
    return mixer_->play(sound);
}

void SdlSoundService::stop(Channel channel) {
    if (mixer_) mixer_->stop(channel);
}

void SdlSoundService::stop_all() {
    if (mixer_) mixer_->stop_all();
}

}  // namespace platform
