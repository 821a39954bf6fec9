#include "platform/sdl/Mixer.h"

#include <algorithm>
#include <thread>

#include "platform/sdl/FileSound.h"
#include "platform/sdl/Stream.h"

namespace platform {

Mixer::Mixer(int rate) : rate_(rate) {}

Mixer::~Mixer() { stop_all(); }

std::shared_ptr<Sound> Mixer::open(const std::string& file, std::string name) {
    if (name.empty()) name = file;
    return FileSound::load(file, std::move(name), rate_);
}

std::optional<Channel> Mixer::play(const std::shared_ptr<Sound>& sound) {
    const auto* file = dynamic_cast<const FileSound*>(sound.get());
    if (!file || file->form() == FileSound::Form::silent) return std::nullopt;

    std::lock_guard lock(control_);
    collect_ended();
    const auto voice =
        std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.state.load() == State::free; });
    if (voice == voices_.end()) return std::nullopt;

    if (file->form() == FileSound::Form::decoded) {
        voice->frames = file->frames();
        voice->position = 0;
    } else {
        std::shared_ptr<Stream> stream = Stream::open(file->file(), rate_);
        if (!stream) return std::nullopt;
        // A tenth of a second decoded here, so the very next mix() is heard; the decoder thread
        // takes over from there long before it runs out.
        stream->top_up(static_cast<std::size_t>(rate_) / 10);
        if (stream->buffered() == 0 && stream->decoded_all()) return std::nullopt;
        feeder_.add(stream);
        voice->stream = std::move(stream);
    }
    voice->channel = ++last_channel_;
    // Hands the voice, filled in above, to the audio thread.
    voice->state.store(State::playing);
    return Channel{voice->channel};
}

void Mixer::stop(Channel channel) {
    std::lock_guard lock(control_);
    for (Voice& voice : voices_) {
        if (voice.state.load() == State::free || voice.channel != channel.id) continue;
        voice.state.store(State::stopping);
        wait_for_mix_outside();
        release(voice);
    }
}

void Mixer::stop_all() {
    std::lock_guard lock(control_);
    for (Voice& voice : voices_) {
        if (voice.state.load() != State::free) voice.state.store(State::stopping);
    }
    // One wait for all of them: every voice falls silent in the same mix.
    wait_for_mix_outside();
    for (Voice& voice : voices_) {
        if (voice.state.load() != State::free) release(voice);
    }
}

bool Mixer::is_playing(Channel channel) {
    std::lock_guard lock(control_);
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& voice) {
        return voice.channel == channel.id && voice.state.load() == State::playing;
    });
}

void Mixer::collect_ended() {
    for (Voice& voice : voices_) {
        // The audio thread marks a voice ended as the last thing it does with it.
        if (voice.state.load() == State::ended) release(voice);
    }
}

void Mixer::release(Voice& voice) {
    voice.frames.reset();
    voice.stream.reset();  // the decoder thread lets go of it on its next round
    voice.position = 0;
    voice.channel = 0;
    voice.state.store(State::free);
}

void Mixer::wait_for_mix_outside() {
    // Voices were taken from the audio thread before this load. If no mix was running, the next
    // one sees them gone; if one was, it may still be reading them, so wait for it to end.
    // A mix is short and never waits, so this is brief.
    const std::uint64_t seen = mixes_.load();
    if (seen % 2 == 0) return;
    while (mixes_.load() == seen) std::this_thread::yield();
}

void Mixer::mix(float* out, int frames) {
    if (frames <= 0) return;
    mixes_.fetch_add(1);
    const auto count = static_cast<std::size_t>(frames);
    std::fill_n(out, count * 2, 0.0f);
    for (Voice& voice : voices_) {
        if (voice.state.load() == State::playing) mix_voice(voice, out, count);
    }
    // Loud sounds together must not wrap or crackle: past full scale they stay at full scale.
    for (std::size_t i = 0; i < count * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    mixes_.fetch_add(1);
}

void Mixer::mix_voice(Voice& voice, float* out, std::size_t frames) {
    bool finished = false;
    if (const std::vector<float>* samples = voice.frames.get()) {
        const std::size_t total = samples->size() / 2;
        const std::size_t count = std::min(frames, total - voice.position);
        const float* from = samples->data() + voice.position * 2;
        for (std::size_t i = 0; i < count * 2; ++i) out[i] += from[i];
        voice.position += count;
        finished = voice.position >= total;
    } else {
        // Read before taking frames: if the decoder was done by then, an empty ring is the end,
        // not a decoder running late (which is heard as a gap, never as an end).
        const bool decoded_all = voice.stream->decoded_all();
        finished = voice.stream->add_into(out, frames) < frames && decoded_all;
        if (voice.stream->running_low()) feeder_.wake();
    }
    if (finished) {
        // Not over a stop from the controlling side, which owns the voice from then on.
        State expected = State::playing;
        voice.state.compare_exchange_strong(expected, State::ended);
    }
}

}  // namespace platform
