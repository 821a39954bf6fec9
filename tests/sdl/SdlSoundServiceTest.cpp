/*
 * Checks which paths the sound service accepts, that it stays usable without a device, and that a
 * tone really reaches the device. SDL takes its audio driver from the environment when audio
 * starts, so a test makes its AudioDriver before the service, and the service is gone before the
 * old choice returns. The sounds come from one set of tone files shared by the tests.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "ToneFiles.h"
#include "platform/sdl/SdlSoundService.h"

namespace {

using platform::Channel;
using platform::SdlSoundService;

// Built at the first call and kept until the process ends, so the tests work in the same folder.
const ToneFiles& tones() {
    static const ToneFiles files(SOUND_FIXTURES);
    return files;
}

// Chooses SDL's audio driver for one test and puts the old choice back afterwards.
class AudioDriver {
public:
    explicit AudioDriver(const char* driver) {
        // The old value is copied before setenv runs, because changing the variable may invalidate
        // the pointer getenv gave.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
        ::setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriver() {
        if (old_.empty())
            ::unsetenv("SDL_AUDIODRIVER");
        else
            ::setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
    }

private:
    std::string old_;
};

TEST(SdlSoundService, PathsStayInsideTheApplicationFolder) {
    const std::filesystem::path folder = "/app";
    struct Case {
        const char* path;
        const char* file;  // nullptr: refused
    };
    // A path with a ".." part is refused even where it would end inside the folder, as
    // sounds/../pop.mp3 does. An accepted path is joined as it stands: the "./" is kept.
    const Case cases[] = {
        {"sounds/pop.mp3", "/app/sounds/pop.mp3"},
        {"pop.mp3", "/app/pop.mp3"},
        {"./sounds/pop.mp3", "/app/./sounds/pop.mp3"},
        {"", nullptr},
        {"/etc/passwd", nullptr},
        {"../pop.mp3", nullptr},
        {"sounds/../../pop.mp3", nullptr},
        {"sounds/../pop.mp3", nullptr},
        {"sounds/..", nullptr},
        {"..", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto file = SdlSoundService::resolve(folder, c.path);
        if (c.file) {
            ASSERT_TRUE(file);
            EXPECT_EQ(file->string(), c.file);
        } else {
            EXPECT_FALSE(file);
        }
    }
}

TEST(SdlSoundService, WithoutADeviceTheProgramRunsSilent) {
    const std::string name = tones().tone({44100, 1, 1.0}).filename().string();
    const AudioDriver driver("dummy");
    SdlSoundService service(tones().folder());
    EXPECT_FALSE(service.has_device());
    const auto sound = service.open(name);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->path(), name);
    EXPECT_FALSE(service.play(sound));
    // No sound got a channel, so this number was never handed out; stopping it must simply do
    // nothing.
    service.stop(Channel{1});
    service.stop_all();
}

TEST(SdlSoundService, PlaysThroughTheDevice) {
    const std::string name = tones().tone({44100, 1, 1.0, 0.5}).filename().string();
    const std::filesystem::path output = tones().folder() / ("device-" + std::to_string(::getpid()) + ".raw");
    // SDL's disk driver is a real device that writes what it is given to a file, in real time.
    const AudioDriver driver("disk");
    ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    {
        // The service lives in a block of its own, so it is destroyed before the output file is
        // read.
        SdlSoundService service(tones().folder());
        ASSERT_TRUE(service.has_device());
        EXPECT_GT(service.device_rate(), 0);
        // Files that exist, asked for by a way that leaves the folder.
        EXPECT_FALSE(service.play(service.open("../" + tones().folder().filename().string() + "/" + name)));
        EXPECT_FALSE(service.play(service.open((tones().folder() / name).string())));
        EXPECT_FALSE(service.play(service.open("no-such-sound.mp3")));

        const auto channel = service.play(service.open(name));
        ASSERT_TRUE(channel);
        // The driver writes in real time, so the test must wait for some of the one-second tone to
        // get through.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    ::unsetenv("SDL_DISKAUDIOFILE");

    // The device was opened as float stereo; what it got is the tone.
    std::ifstream in(output, std::ios::binary);
    std::vector<float> samples;
    for (float sample; in.read(reinterpret_cast<char*>(&sample), sizeof sample);) samples.push_back(sample);
    std::filesystem::remove(output);
    ASSERT_FALSE(samples.empty());
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    // The tone was made with a level of 0.5. Silence would give 0 and a doubled level 1, both well
    // outside 0.4 to 0.6.
    EXPECT_NEAR(peak, 0.5f, 0.1f);
}

}  // namespace
