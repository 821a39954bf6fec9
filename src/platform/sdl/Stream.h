#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/FrameRing.h"
#include "platform/sdl/Mp3Decoder.h"
#include "platform/sdl/Resampler.h"

namespace platform {

// One play of a long sound, read from its file while it is heard: a decoder keeps a short
// ring of device-ready frames ahead of the audio callback, which only takes from the ring.
// Only a fraction of a second of the sound is ever held in memory.
class Stream {
public:
    // Nothing when the file cannot be decoded (any more).
    static std::unique_ptr<Stream> open(const std::string& file, int device_rate);

    // Decoder side (one thread at a time): decodes until the ring holds at least `frames`
    // frames, is full, or the file has ended.
    void top_up(std::size_t frames);
    // Top up all the way.
    void top_up() { top_up(ring_.capacity()); }

    // Audio side: adds up to count frames onto out; returns how many there were.
    std::size_t add_into(float* out, std::size_t count) { return ring_.add_into(out, count); }
    // Audio side: true once when the ring has fallen below its low mark with more of the file
    // still to decode; again only after the decoder has topped it up since.
    bool running_low();
    // True once the decoder has put the file's last frame into the ring.
    bool decoded_all() const { return decoded_all_.load(std::memory_order_acquire); }
    std::size_t buffered() const { return ring_.buffered(); }

private:
    Stream(std::unique_ptr<Mp3Decoder> decoder, int device_rate);

    std::unique_ptr<Mp3Decoder> decoder_;
    Resampler resampler_;
    int source_rate_;
    std::vector<float> decoded_;    // one read from the decoder
    std::vector<float> converted_;  // the same at the device rate
    std::size_t largest_conversion_;
    FrameRing ring_;
    std::size_t low_mark_;
    std::atomic<bool> decoded_all_{false};
    std::atomic<bool> low_told_{false};
};

}  // namespace platform
