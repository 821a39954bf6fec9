#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/SoundService.h"
#include "platform/sdl/StreamFeeder.h"

namespace platform {

class Stream;

// Plays sounds on a fixed set of voices and adds them into the device's buffer. It knows
// nothing of a device: the audio callback calls mix(), and so can a test, with no device.
//
// Threads: open/play/stop/stop_all/is_playing may be called from any thread (they share a
// lock that mix() never takes); mix() runs on the audio thread and never waits for anyone.
// Long sounds are decoded ahead by the mixer's own decoder thread.
//
// A file that is missing, empty, not an MP3 or no regular file at all (a FIFO, a device) opens
// as a silent sound, without waiting on it: playing it gets no channel and nothing is heard. A file that breaks off
// part way plays up to the break; damage in the middle of a file is skipped over.
class Mixer {
public:
    static constexpr int kVoices = 32;

    // rate: frames per second of the device; mix() writes interleaved stereo floats at it.
    explicit Mixer(int rate);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int rate() const { return rate_; }

    // Opens an MP3 file by its place on disk. `name` is the sound's path() (the file by default).
    std::shared_ptr<Sound> open(const std::string& file, std::string name = {});

    // Starts a new play of the sound. No channel when the sound is silent or not one of this
    // mixer's, or when all voices are busy. A channel is never handed out twice.
    std::optional<Channel> play(const std::shared_ptr<Sound>& sound);
    // Silences that play, if it is still on; the next mix() no longer has it.
    void stop(Channel channel);
    // Silences every play at once.
    void stop_all();
    // Whether that play is still being heard (it has neither ended nor been stopped).
    bool is_playing(Channel channel);

    // Audio thread: writes `frames` stereo frames, the sum of every voice, kept within -1..1.
    void mix(float* out, int frames);

    // For callers that mix faster than real time (tests, measurements): returns once every
    // long sound being played has been decoded ahead again.
    void wait_until_fed() { feeder_.wait_until_fed(); }

private:
    // A voice belongs to the controlling side when free or stopping, to the audio thread while
    // playing; the audio thread hands it back by marking it ended.
    enum class State { free, playing, ended, stopping };

    struct Voice {
        std::atomic<State> state{State::free};
        int channel = 0;
        // Kept alive by the voice; the audio thread reads them only while playing.
        std::shared_ptr<const std::vector<float>> frames;
        std::shared_ptr<Stream> stream;
        std::size_t position = 0;  // next frame of `frames`, in frames
    };

    void mix_voice(Voice& voice, float* out, std::size_t frames);
    // Frees voices the audio thread has finished with.
    void collect_ended();
    // Once the audio thread can no longer be inside a stopped voice, gives its sound back.
    void release(Voice& voice);
    void wait_for_mix_outside();

    int rate_;
    std::array<Voice, kVoices> voices_;
    // Odd while mix() runs; lets a stop know when the audio thread has let go of a voice.
    std::atomic<std::uint64_t> mixes_{0};
    std::mutex control_;
    int last_channel_ = 0;
    StreamFeeder feeder_;
};

}  // namespace platform
