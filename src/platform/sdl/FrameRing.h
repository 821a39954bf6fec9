#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Stereo frames handed from one writer thread (the decoder) to one reader thread (the audio
// callback) without a lock, so that neither ever waits for the other.
class FrameRing {
public:
    explicit FrameRing(std::size_t capacity_frames);

    std::size_t capacity() const { return capacity_; }
    // Frames waiting to be read. The other thread may move it meanwhile, always the safe way:
    // the reader can only find more, the writer only more room.
    std::size_t buffered() const;

    // Writer side: room left, and adding frames (no more than the room left).
    std::size_t room() const { return capacity_ - buffered(); }
    void write(const float* frames, std::size_t count);

    // Reader side: adds up to count frames onto out (interleaved stereo) and takes them out of
    // the ring. Returns how many it had.
    std::size_t add_into(float* out, std::size_t count);

private:
    std::size_t capacity_;
    std::vector<float> samples_;
    // Totals of frames ever written and read; their difference is what is waiting. Apart, so the
    // two threads do not share a cache line.
    alignas(64) std::atomic<std::uint64_t> written_{0};
    alignas(64) std::atomic<std::uint64_t> read_{0};
};

}  // namespace platform
