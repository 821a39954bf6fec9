// How long the user waits between asking for a sound and hearing it: open (or reuse) the file,
// play it, and mix until the first sample that is not silence.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "ToneFiles.h"
#include "platform/sdl/Mixer.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 512;  // frames per mix, a typical device buffer

std::string tone_file(double seconds, benchmark::State& state) {
    try {
        static const ToneFiles files(SOUND_FIXTURES);
        return files.tone({44100, 2, seconds}).string();
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return {};
    }
}

// Mixes until something is heard; false if nothing came in a second's worth of blocks.
bool mix_until_heard(platform::Mixer& mixer, std::vector<float>& block) {
    for (int i = 0; i < kRate / kBlock; ++i) {
        mixer.mix(block.data(), kBlock);
        if (std::any_of(block.begin(), block.end(), [](float s) { return s != 0.0f; })) return true;
    }
    return false;
}

// Opens the file at every play, as the book does for a narration at every click.
void OpenAndPlay(benchmark::State& state, double seconds) {
    const std::string file = tone_file(seconds, state);
    if (file.empty()) return;
    platform::Mixer mixer(kRate);
    std::vector<float> block(kBlock * 2);
    for (auto _ : state) {
        if (!mixer.play(mixer.open(file)) || !mix_until_heard(mixer, block)) {
            state.SkipWithError("nothing was heard");
            break;
        }
        state.PauseTiming();
        mixer.stop_all();
        state.ResumeTiming();
    }
}

// An effect opened once and played again, as the pop and the click are.
void PlayAgain(benchmark::State& state) {
    const std::string file = tone_file(0.5, state);
    if (file.empty()) return;
    platform::Mixer mixer(kRate);
    const auto sound = mixer.open(file);
    std::vector<float> block(kBlock * 2);
    for (auto _ : state) {
        if (!mixer.play(sound) || !mix_until_heard(mixer, block)) {
            state.SkipWithError("nothing was heard");
            break;
        }
        state.PauseTiming();
        mixer.stop_all();
        state.ResumeTiming();
    }
}

BENCHMARK_CAPTURE(OpenAndPlay, pop_half_second, 0.5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenAndPlay, effect_2s, 2.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenAndPlay, narration_3min, 180.0)->Unit(benchmark::kMillisecond);
BENCHMARK(PlayAgain)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
