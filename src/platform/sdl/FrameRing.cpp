/*
 * Passes stereo samples between two threads through a circular buffer indexed by running totals.
 * The writer copies samples in, then advances its total; the reader adds them onto its output,
 * then advances its own. Each total is stored by one side only.
 */
#include "platform/sdl/FrameRing.h"

#include <algorithm>

namespace platform {

FrameRing::FrameRing(std::size_t capacity_frames) : capacity_(capacity_frames), samples_(capacity_frames * 2) {}

std::size_t FrameRing::buffered() const {
    // Loaded before the written total, which only grows, so the difference cannot go negative.
    const std::uint64_t read = read_.load(std::memory_order_acquire);
    const std::uint64_t written = written_.load(std::memory_order_acquire);
    return static_cast<std::size_t>(written - read);
}

void FrameRing::write(const float* frames, std::size_t count) {
    const std::uint64_t written = written_.load(std::memory_order_relaxed);
    // Frames beyond the room left are dropped without notice.
    count = std::min(count, room());
    for (std::size_t done = 0; done < count;) {
        // Capacity 8, written 6, count 5: two frames go to slots 6 and 7, then three from slot 0.
        const std::size_t at = static_cast<std::size_t>((written + done) % capacity_);
        const std::size_t span = std::min(count - done, capacity_ - at);
        std::copy_n(frames + done * 2, span * 2, samples_.begin() + static_cast<std::ptrdiff_t>(at * 2));
        done += span;
    }
    // Publishes the samples copied above to the reader.
    written_.store(written + count, std::memory_order_release);
}

std::size_t FrameRing::add_into(float* out, std::size_t count) {
    const std::uint64_t read = read_.load(std::memory_order_relaxed);
    const std::uint64_t written = written_.load(std::memory_order_acquire);
    // On a shortfall the rest of out stays untouched.
    count = std::min(count, static_cast<std::size_t>(written - read));
    for (std::size_t done = 0; done < count;) {
        const std::size_t at = static_cast<std::size_t>((read + done) % capacity_);
        const std::size_t span = std::min(count - done, capacity_ - at);
        const float* from = samples_.data() + at * 2;
        float* to = out + done * 2;
        for (std::size_t i = 0; i < span * 2; ++i) to[i] += from[i];
        done += span;
    }
    // Hands the space back to the writer only after the samples were taken.
    read_.store(read + count, std::memory_order_release);
    return count;
}

}  // namespace platform
