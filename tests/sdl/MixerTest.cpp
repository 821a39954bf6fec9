#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ToneFiles.h"
#include "platform/sdl/FileSound.h"
#include "platform/sdl/Mixer.h"

namespace {

using platform::Channel;
using platform::Mixer;

const ToneFiles& tones() {
    static const ToneFiles files(SOUND_FIXTURES);
    return files;
}

// A short effect (decoded once) and a narration (streamed), at the same loudness.
std::string effect(double volume = 0.3) { return tones().tone({44100, 1, 0.8, volume}).string(); }
std::string narration(double volume = 0.3) { return tones().tone({44100, 2, 6.0, volume}).string(); }

// What the audio callback would have written over `frames` frames, in blocks of `block`. The
// decoder thread is let catch up after each block, as it would in real time.
std::vector<float> mix_frames(Mixer& mixer, std::size_t frames, std::size_t block = 512) {
    std::vector<float> out(frames * 2);
    for (std::size_t done = 0; done < frames; done += block) {
        const std::size_t count = std::min(block, frames - done);
        mixer.mix(out.data() + done * 2, static_cast<int>(count));
        mixer.wait_until_fed();
    }
    return out;
}

std::vector<float> mix_seconds(Mixer& mixer, double seconds) {
    return mix_frames(mixer, static_cast<std::size_t>(seconds * mixer.rate()));
}

bool silent(const std::vector<float>& samples) {
    return std::all_of(samples.begin(), samples.end(), [](float s) { return s == 0.0f; });
}

// What a listener would notice in a stretch of mixed output.
struct Heard {
    double seconds = 0;     // from the first to the last audible frame
    double left_hertz = 0;  // pitch of each channel, from its rising crossings
    double right_hertz = 0;
    float largest_step = 0;  // biggest change between neighbouring frames: a click if large
    float peak = 0;
};

Heard listen(const std::vector<float>& samples, int rate) {
    constexpr float kAudible = 1e-3f;
    const std::size_t frames = samples.size() / 2;
    auto audible = [&](std::size_t f) {
        return std::abs(samples[f * 2]) > kAudible || std::abs(samples[f * 2 + 1]) > kAudible;
    };
    std::size_t first = 0;
    while (first < frames && !audible(first)) ++first;
    if (first == frames) return {};
    std::size_t last = frames - 1;
    while (!audible(last)) --last;

    Heard heard;
    heard.seconds = static_cast<double>(last - first + 1) / rate;
    for (std::size_t f = first; f <= last; ++f) {
        for (int c = 0; c < 2; ++c) {
            heard.peak = std::max(heard.peak, std::abs(samples[f * 2 + c]));
            if (f > first)
                heard.largest_step =
                    std::max(heard.largest_step, std::abs(samples[f * 2 + c] - samples[(f - 1) * 2 + c]));
        }
    }
    // Pitch away from the fades at either end; a band around zero keeps coding noise from
    // counting as crossings.
    const std::size_t from = first + rate / 10;
    const std::size_t to = last - rate / 10;
    for (int c = 0; c < 2; ++c) {
        int rises = 0;
        bool low = false;
        for (std::size_t f = from; f < to; ++f) {
            const float s = samples[f * 2 + c];
            if (s < -0.05f) low = true;
            if (low && s > 0.05f) {
                ++rises;
                low = false;
            }
        }
        (c == 0 ? heard.left_hertz : heard.right_hertz) = rises / (static_cast<double>(to - from) / rate);
    }
    return heard;
}

TEST(Mixer, OverlappingVoicesAddUpAndStayWithinFullScale) {
    // Each sound alone, then both together from the same moment: together is the sum.
    const auto alone = [](const std::string& file) {
        Mixer mixer(48000);
        EXPECT_TRUE(mixer.play(mixer.open(file)));
        return mix_seconds(mixer, 1.5);
    };
    const std::vector<float> short_one = alone(effect());
    const std::vector<float> long_one = alone(narration());
    ASSERT_FALSE(silent(short_one));
    ASSERT_FALSE(silent(long_one));

    Mixer mixer(48000);
    ASSERT_TRUE(mixer.play(mixer.open(effect())));
    ASSERT_TRUE(mixer.play(mixer.open(narration())));
    const std::vector<float> both = mix_seconds(mixer, 1.5);
    ASSERT_EQ(both.size(), short_one.size());
    for (std::size_t i = 0; i < both.size(); ++i)
        ASSERT_NEAR(both[i], short_one[i] + long_one[i], 1e-6) << "sample " << i;

    // Two loud plays would reach 1.8; the sum is held at full scale instead of wrapping.
    Mixer loud(48000);
    const auto sound = loud.open(effect(0.9));
    ASSERT_TRUE(loud.play(sound));
    ASSERT_TRUE(loud.play(sound));
    const std::vector<float> clipped = mix_seconds(loud, 1.0);
    const auto [low, high] = std::minmax_element(clipped.begin(), clipped.end());
    EXPECT_EQ(*high, 1.0f);
    EXPECT_EQ(*low, -1.0f);
}

TEST(Mixer, StopAllSilencesEveryVoiceAtOnce) {
    Mixer mixer(48000);
    const auto short_one = mixer.open(effect());
    const auto long_one = mixer.open(narration());
    const std::vector<Channel> channels = {*mixer.play(short_one), *mixer.play(short_one), *mixer.play(long_one)};
    ASSERT_FALSE(silent(mix_frames(mixer, 1024)));

    mixer.stop_all();
    EXPECT_TRUE(silent(mix_frames(mixer, 4096)));
    for (const Channel channel : channels) EXPECT_FALSE(mixer.is_playing(channel));
    // Every voice is free again.
    for (int i = 0; i < Mixer::kVoices; ++i) ASSERT_TRUE(mixer.play(short_one)) << "play " << i;
}

TEST(Mixer, AStoppedChannelFreesItsVoiceAndOnlyThatOne) {
    Mixer mixer(48000);
    const auto sound = mixer.open(effect());
    std::vector<Channel> channels;
    for (int i = 0; i < Mixer::kVoices; ++i) {
        const auto channel = mixer.play(sound);
        ASSERT_TRUE(channel) << "play " << i;
        channels.push_back(*channel);
    }
    EXPECT_FALSE(mixer.play(sound)) << "a play with every voice busy";

    mixer.stop(channels[5]);
    EXPECT_FALSE(mixer.is_playing(channels[5]));
    const auto again = mixer.play(sound);
    ASSERT_TRUE(again);
    for (std::size_t i = 0; i < channels.size(); ++i) {
        if (i != 5) {
            EXPECT_TRUE(mixer.is_playing(channels[i])) << "channel " << channels[i].id;
        }
    }
    EXPECT_FALSE(mixer.play(sound)) << "the freed voice was taken again";
}

TEST(Mixer, AnOldChannelNeverStopsALaterSound) {
    Mixer mixer(48000);
    const auto sound = mixer.open(effect());
    const auto first = mixer.play(sound);
    ASSERT_TRUE(first);
    mix_seconds(mixer, 1.5);  // the effect is over and its voice free
    EXPECT_FALSE(mixer.is_playing(*first));

    const auto second = mixer.play(sound);
    ASSERT_TRUE(second);
    EXPECT_GT(second->id, first->id);
    mixer.stop(*first);
    EXPECT_TRUE(mixer.is_playing(*second));
    EXPECT_FALSE(silent(mix_frames(mixer, 1024)));
}

TEST(Mixer, BrokenFilesAreSilentAndSayNothing) {
    const std::filesystem::path folder = tones().folder() / ("broken-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "folder.mp3");
    const auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return (folder / name).string();
    };
    std::mt19937 random(7);
    std::string noise(64 * 1024, '\0');
    for (char& byte : noise) byte = static_cast<char>(random());
    std::string good;
    {
        std::ifstream in(effect(), std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(good.size(), 2000u);

    const std::vector<std::pair<const char*, std::string>> files = {
        {"missing", (folder / "missing.mp3").string()},
        {"empty", write("empty.mp3", "")},
        {"random bytes", write("noise.mp3", noise)},
        {"text", write("text.mp3", std::string(2000, 'a'))},
        {"cut inside its first frames", write("stub.mp3", good.substr(0, 300))},
        {"a folder", (folder / "folder.mp3").string()},
    };
    Mixer mixer(48000);
    for (const auto& [label, file] : files) {
        SCOPED_TRACE(label);
        testing::internal::CaptureStderr();
        const auto sound = mixer.open(file, "sounds/x.mp3");
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->path(), "sounds/x.mp3");
        EXPECT_FALSE(mixer.play(sound));
        EXPECT_TRUE(silent(mix_frames(mixer, 1024)));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    std::filesystem::remove_all(folder);
}

namespace {

// CPU time of the calling thread: what an open costs the program's own thread, whatever else
// the machine is busy with.
std::chrono::nanoseconds thread_cpu_time() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

std::string le(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
    return out;
}

// A tag header as MP3 files begin with, claiming `size` bytes of tag after it.
std::string tag_header(std::uint32_t size) {
    std::string header = "ID3\x03";
    header += '\0';
    header += '\0';
    for (int shift = 21; shift >= 0; shift -= 7) header += static_cast<char>((size >> shift) & 0x7f);
    return header;
}

}  // namespace

// A file that is no MP3 is given up on after a bounded look, which must cost the program's
// thread well under a frame however large the file is; good files open and decode as ever.
TEST(Mixer, AFileThatIsNoMp3CostsTheOpenerLittle) {
    const std::filesystem::path folder = tones().folder() / ("garbage-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::mt19937 random(5);
    std::string noise(1 << 20, '\0');
    for (char& byte : noise) byte = static_cast<char>(random());
    // Five seconds of a 440 Hz tone as 16-bit stereo PCM, in a WAV file.
    std::string pcm;
    for (int i = 0; i < 5 * 44100; ++i) {
        const auto sample = static_cast<std::int16_t>(10000 * std::sin(2 * std::numbers::pi * 440 * i / 44100));
        pcm += le(static_cast<std::uint16_t>(sample), 2) + le(static_cast<std::uint16_t>(sample), 2);
    }
    const std::string wav = "RIFF" + le(36 + pcm.size(), 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(2, 2) +
                            le(44100, 4) + le(44100 * 4, 4) + le(4, 2) + le(16, 2) + "data" + le(pcm.size(), 4) + pcm;
    const std::string effect_bytes = [] {
        std::ifstream in(effect(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // A good file behind a real tag of 64 KiB (its frames padded out with zeros).
    const std::string tagged = tag_header(64 * 1024) + std::string(64 * 1024, '\0') + effect_bytes;

    struct Case {
        const char* label;
        std::function<void(std::ofstream&)> write;
        bool good;
    };
    const std::vector<Case> cases = {
        {"a megabyte of random bytes", [&](std::ofstream& out) { out << noise; }, false},
        {"a WAV file", [&](std::ofstream& out) { out << wav; }, false},
        {"200 MB of noise",
         [&](std::ofstream& out) {
             for (int i = 0; i < 200; ++i) out << noise;
         },
         false},
        {"a tag header claiming 256 MB, then 64 MB of noise",
         [&](std::ofstream& out) {
             out << tag_header(0x0fffffff);
             for (int i = 0; i < 64; ++i) out << noise;
         },
         false},
        {"an effect", [&](std::ofstream& out) { out << effect_bytes; }, true},
        {"an effect behind a tag", [&](std::ofstream& out) { out << tagged; }, true},
    };
    Mixer mixer(48000);
    const auto plain = std::dynamic_pointer_cast<const platform::FileSound>(mixer.open(effect()));
    ASSERT_TRUE(plain && plain->frames());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::filesystem::path file = folder / "sound.mp3";
        {
            std::ofstream out(file, std::ios::binary);
            c.write(out);
        }
        // The best of a few tries, so that a busy machine does not fail the test.
        auto least = std::chrono::nanoseconds::max();
        std::shared_ptr<platform::Sound> sound;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const auto start = thread_cpu_time();
            sound = mixer.open(file.string());
            least = std::min(least, thread_cpu_time() - start);
        }
        const auto opened = std::dynamic_pointer_cast<const platform::FileSound>(sound);
        ASSERT_TRUE(opened);
        if (c.good) {
            // What a good effect costs is its decoding, as before.
            ASSERT_EQ(opened->form(), platform::FileSound::Form::decoded);
            EXPECT_EQ(*opened->frames(), *plain->frames());
        } else {
            EXPECT_EQ(opened->form(), platform::FileSound::Form::silent);
            // A millisecond or two (a few under the sanitizers); before, a file of junk cost 60 to
            // 85 ms.
            EXPECT_LT(least, std::chrono::milliseconds(25));
        }
        std::filesystem::remove(file);
    }
    std::filesystem::remove_all(folder);
}

TEST(Mixer, ADamagedFilePlaysWhatItHasAndEnds) {
    const std::filesystem::path folder = tones().folder() / ("damaged-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto bytes_of = [](const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string short_bytes = bytes_of(effect());
    const std::string long_bytes = bytes_of(narration());
    std::string scrambled = long_bytes;
    std::mt19937 random(11);
    for (std::size_t i = scrambled.size() / 2; i < scrambled.size() / 2 + 4000; ++i)
        scrambled[i] = static_cast<char>(random());

    struct Case {
        const char* label;
        std::string bytes;
        double low, high;  // seconds heard
    };
    const std::vector<Case> cases = {
        {"effect cut in half", short_bytes.substr(0, short_bytes.size() / 2), 0.3, 0.5},
        {"narration cut in half", long_bytes.substr(0, long_bytes.size() / 2), 2.7, 3.3},
        {"narration with garbage in the middle", scrambled, 5.5, 6.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string file = (folder / "damaged.mp3").string();
        std::ofstream(file, std::ios::binary) << c.bytes;
        testing::internal::CaptureStderr();
        Mixer mixer(48000);
        const auto channel = mixer.play(mixer.open(file));
        ASSERT_TRUE(channel);
        const std::vector<float> out = mix_seconds(mixer, c.high + 1.0);
        EXPECT_FALSE(mixer.is_playing(*channel));
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return std::isfinite(s); }));
        const Heard heard = listen(out, mixer.rate());
        EXPECT_GE(heard.seconds, c.low);
        EXPECT_LE(heard.seconds, c.high);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    std::filesystem::remove_all(folder);
}

TEST(Mixer, ALongNarrationStartsAsSoonAsAShortEffect) {
    using Clock = std::chrono::steady_clock;
    const std::vector<std::pair<const char*, std::string>> files = {
        {"2-second effect", tones().tone({44100, 2, 2.0}).string()},
        {"3-minute narration", tones().tone({44100, 2, 180.0}).string()},
    };
    for (const auto& [label, file] : files) {
        SCOPED_TRACE(label);
        // The best of a few tries, so that a busy machine does not fail the test.
        auto best = Clock::duration::max();
        for (int attempt = 0; attempt < 3; ++attempt) {
            Mixer mixer(48000);
            std::vector<float> block(1024 * 2);
            const auto start = Clock::now();
            const auto channel = mixer.play(mixer.open(file));
            ASSERT_TRUE(channel);
            // No waiting for the decoder thread: the play itself must leave something to hear.
            int calls = 0;
            bool heard = false;
            while (!heard && calls < 2) {
                mixer.mix(block.data(), 1024);
                ++calls;
                heard = !silent(block);
            }
            best = std::min(best, Clock::now() - start);
            EXPECT_TRUE(heard) << "nothing in the first two mixes";
        }
        EXPECT_LT(best, std::chrono::milliseconds(50));
    }
}

TEST(Mixer, ADecoderRunningLateIsAGapNotAnEnd) {
    Mixer mixer(48000);
    const auto channel = mixer.play(mixer.open(narration()));
    ASSERT_TRUE(channel);
    // A second of mixing at once, far ahead of anything the decoder could have kept ready.
    std::vector<float> block(48000 * 2);
    mixer.mix(block.data(), 48000);
    EXPECT_TRUE(mixer.is_playing(*channel));
    mixer.wait_until_fed();
    EXPECT_FALSE(silent(mix_frames(mixer, 1024)));
}

TEST(Mixer, ConvertsEveryFileToTheDeviceRateAndChannels) {
    struct Case {
        int device_rate;
        ToneFiles::Tone tone;
    };
    // Under a second a sound is decoded whole when opened, longer ones are streamed: both convert.
    const std::vector<Case> cases = {
        {48000, {22050, 1, 0.8}}, {48000, {22050, 1, 6.0}}, {44100, {8000, 1, 0.8}},  {44100, {8000, 1, 3.0}},
        {48000, {48000, 2, 0.8}}, {48000, {44100, 2, 6.0}}, {44100, {48000, 2, 5.0}}, {48000, {11025, 2, 4.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tone.rate << " Hz, " << c.tone.channels << " channel(s), "
                                        << c.tone.seconds << " s, on a " << c.device_rate << " Hz device");
        Mixer mixer(c.device_rate);
        const auto channel = mixer.play(mixer.open(tones().tone(c.tone).string()));
        ASSERT_TRUE(channel);
        const std::vector<float> out = mix_seconds(mixer, c.tone.seconds + 0.5);
        EXPECT_FALSE(mixer.is_playing(*channel));

        const Heard heard = listen(out, c.device_rate);
        EXPECT_NEAR(heard.seconds, c.tone.seconds, c.tone.seconds * 0.01);
        const double right = c.tone.channels == 2 ? c.tone.right_hertz : ToneFiles::kLeftHertz;
        EXPECT_NEAR(heard.left_hertz, ToneFiles::kLeftHertz, ToneFiles::kLeftHertz * 0.01);
        EXPECT_NEAR(heard.right_hertz, right, right * 0.01);
        // A smooth tone moves by at most this much between frames; a lost or repeated piece of
        // the file would jump.
        const double steepest =
            2 * std::numbers::pi * std::max(right, ToneFiles::kLeftHertz) * c.tone.volume / c.device_rate;
        EXPECT_LT(heard.largest_step, 1.5 * steepest);
        EXPECT_NEAR(heard.peak, c.tone.volume, 0.1);
    }
}

}  // namespace

namespace {

// Times the mixer's decoder thread has gone to sleep and been woken since it started.
long decoder_wakes() {
    long wakes = -1;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name != "decoder") continue;
        EXPECT_EQ(wakes, -1) << "more than one decoder thread";
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) wakes = std::stol(line.substr(24));
    }
    return wakes;
}

}  // namespace

TEST(Mixer, ANarrationWakesItsDecoderOnlyWhenItRunsLowAndPlaysWithoutAGap) {
    using Clock = std::chrono::steady_clock;
    constexpr int kRate = 48000;
    constexpr std::size_t kBlock = 1024;  // what an audio device asks for at a time
    constexpr double kSeconds = 3.0;
    Mixer mixer(kRate);
    const long before = decoder_wakes();
    ASSERT_GE(before, 0) << "no decoder thread";
    ASSERT_TRUE(mixer.play(mixer.open(narration())));

    // Mixed in real time, as the audio callback would, with nobody waiting for the decoder.
    std::vector<float> out(static_cast<std::size_t>(kSeconds * kRate) * 2);
    const auto start = Clock::now();
    for (std::size_t done = 0; done < out.size() / 2; done += kBlock) {
        std::this_thread::sleep_until(start + std::chrono::microseconds(done * 1000000 / kRate));
        mixer.mix(out.data() + done * 2, static_cast<int>(std::min(kBlock, out.size() / 2 - done)));
    }
    const long wakes = decoder_wakes() - before;

    // A quarter of a second of sound per wake, give or take; a decoder on a 20 ms clock
    // would wake 150 times.
    EXPECT_LE(wakes, 30) << "decoder woke " << wakes << " times in " << kSeconds << " s";
    const Heard heard = listen(out, kRate);
    EXPECT_NEAR(heard.seconds, kSeconds, 0.01) << "the sound broke off or started late";
    EXPECT_LT(heard.largest_step, 0.1f) << "a gap or a click";
    EXPECT_NEAR(heard.left_hertz, ToneFiles::kLeftHertz, 5);
}
