#include "platform/sdl/FileSound.h"

#include "platform/sdl/Mp3Decoder.h"
#include "platform/sdl/Resampler.h"

namespace platform {

namespace {

constexpr std::size_t kReadFrames = 1152;

// A file's own idea of its length can be wrong (a variable bit rate without a tag); decoding
// stops here and the sound is streamed instead, so a mislabelled narration is never held whole.
constexpr double kDecodeCutOff = FileSound::kLongestDecoded + 1.0;

// The whole file at the device's rate, or nothing if it turns out longer than an effect.
std::shared_ptr<const std::vector<float>> decode_whole(Mp3Decoder& decoder, int device_rate) {
    Resampler resampler(decoder.rate(), device_rate);
    int rate = decoder.rate();
    const auto most_frames = static_cast<std::size_t>(kDecodeCutOff * device_rate);
    std::vector<float> decoded(kReadFrames * 2);
    auto frames = std::make_shared<std::vector<float>>();
    while (const std::size_t read = decoder.read(decoded.data(), kReadFrames)) {
        if (decoder.rate() != rate) {
            rate = decoder.rate();
            resampler.set_from_rate(rate);
        }
        resampler.convert(decoded.data(), read, decoder.channels(), *frames);
        if (frames->size() / 2 > most_frames) return nullptr;
    }
    resampler.finish(*frames);
    frames->shrink_to_fit();
    return frames;
}

}  // namespace

FileSound::FileSound(std::string name, std::string file, Form form, std::shared_ptr<const std::vector<float>> frames)
    : Sound(std::move(name)), file_(std::move(file)), form_(form), frames_(std::move(frames)) {}

std::shared_ptr<FileSound> FileSound::silent(std::string name) {
    return std::make_shared<FileSound>(std::move(name), std::string(), Form::silent, nullptr);
}

std::shared_ptr<FileSound> FileSound::load(const std::string& file, std::string name, int device_rate) {
    auto decoder = Mp3Decoder::open(file);
    if (!decoder) return silent(std::move(name));

    const auto seconds = decoder->seconds();
    if (seconds && *seconds <= kLongestDecoded) {
        if (auto frames = decode_whole(*decoder, device_rate)) {
            if (frames->empty()) return silent(std::move(name));
            return std::make_shared<FileSound>(std::move(name), file, Form::decoded, std::move(frames));
        }
    }
    // Each play opens its own decoder; this one only looked at the start of the file.
    return std::make_shared<FileSound>(std::move(name), file, Form::streamed, nullptr);
}

}  // namespace platform
