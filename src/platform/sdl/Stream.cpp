#include "platform/sdl/Stream.h"

#include <algorithm>

namespace platform {

namespace {

// Frames asked of the decoder at a time: one MP3 frame's worth.
constexpr std::size_t kReadFrames = 1152;
// The lowest rate an MP3 file can have; it gives the most device frames per read.
constexpr int kLowestFileRate = 8000;

}  // namespace

std::unique_ptr<Stream> Stream::open(const std::string& file, int device_rate) {
    auto decoder = Mp3Decoder::open(file);
    if (!decoder) return nullptr;
    return std::unique_ptr<Stream>(new Stream(std::move(decoder), device_rate));
}

Stream::Stream(std::unique_ptr<Mp3Decoder> decoder, int device_rate)
    : decoder_(std::move(decoder)), resampler_(decoder_->rate(), device_rate), source_rate_(decoder_->rate()),
      decoded_(kReadFrames * 2), largest_conversion_(Resampler(kLowestFileRate, device_rate).max_output(kReadFrames)),
      // Half a second ahead, plus room for one read so that half a second is kept after a read.
      ring_(static_cast<std::size_t>(device_rate) / 2 + largest_conversion_),
      // A quarter of a second left: the decoder, woken then, has that long to catch up.
      low_mark_(static_cast<std::size_t>(device_rate) / 4) {
    converted_.reserve(largest_conversion_ * 2);
}

bool Stream::running_low() {
    if (decoded_all_.load(std::memory_order_acquire) || ring_.buffered() >= low_mark_) return false;
    return !low_told_.exchange(true, std::memory_order_acq_rel);
}

void Stream::top_up(std::size_t frames) {
    if (decoded_all_.load(std::memory_order_relaxed)) return;
    // Cleared before decoding: a fall below the mark from here on is told again.
    low_told_.store(false, std::memory_order_release);
    frames = std::min(frames, ring_.capacity());
    while (ring_.buffered() < frames && ring_.room() >= largest_conversion_) {
        converted_.clear();
        const std::size_t read = decoder_->read(decoded_.data(), kReadFrames);
        if (read == 0) {
            resampler_.finish(converted_);
        } else {
            if (decoder_->rate() != source_rate_) {
                source_rate_ = decoder_->rate();
                resampler_.set_from_rate(source_rate_);
            }
            resampler_.convert(decoded_.data(), read, decoder_->channels(), converted_);
        }
        ring_.write(converted_.data(), converted_.size() / 2);
        if (read == 0) {
            // Set after the last frames are in the ring, so the reader never misses them.
            decoded_all_.store(true, std::memory_order_release);
            return;
        }
    }
}

}  // namespace platform
