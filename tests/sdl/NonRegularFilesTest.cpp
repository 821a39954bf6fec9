// A FIFO, a device or a folder where the book expects a sound or a picture: it is no sound and
// no picture, and nothing that opens it may block. A reader stuck in open() on a FIFO is let go
// when someone opens the other end; the watchdog below does that after failing the test, so a
// fault shows as a failure instead of a test that never ends.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../platform/TempDir.h"
#include "ToneFiles.h"
#include "platform/Harness.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlSoundService.h"

namespace {

namespace fs = std::filesystem;
using platform::Channel;
using platform::SdlSoundService;
using namespace std::chrono_literals;

const ToneFiles& tones() {
    static const ToneFiles files(SOUND_FIXTURES);
    return files;
}

// Runs `work` and says whether it was done within two seconds. If it was not, a watchdog
// releases whatever waits on one of the FIFOs until it is done. The work stays on the test's
// own thread, as it would be on the program's.
bool done_soon(const std::vector<fs::path>& fifos, const std::function<void()>& work) {
    std::atomic<bool> done{false};
    std::atomic<bool> late{false};
    std::thread watchdog([&] {
        const auto deadline = std::chrono::steady_clock::now() + 2s;
        while (!done.load()) {
            std::this_thread::sleep_for(10ms);
            if (std::chrono::steady_clock::now() < deadline) continue;
            late.store(true);
            for (const fs::path& fifo : fifos) {
                // Succeeds only while a reader waits on the other end; closing it at once gives
                // that reader an empty file.
                const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                if (writer >= 0) ::close(writer);
            }
        }
    });
    work();
    done.store(true);
    watchdog.join();
    return !late.load();
}

// Peak of what SDL's disk audio driver wrote while `body` ran with a device.
float peak_heard(const fs::path& folder, const std::function<void(SdlSoundService&)>& body) {
    const fs::path output = folder / "device.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    {
        SdlSoundService service(folder);
        EXPECT_TRUE(service.has_device());
        body(service);
        std::this_thread::sleep_for(300ms);
    }
    ::unsetenv("SDL_DISKAUDIOFILE");
    ::unsetenv("SDL_AUDIODRIVER");
    std::ifstream in(output, std::ios::binary);
    float peak = 0;
    for (float sample; in.read(reinterpret_cast<char*>(&sample), sizeof sample);)
        peak = std::max(peak, std::abs(sample));
    return peak;
}

TEST(NonRegularFiles, AreSilentSoundsAndNeverBlock) {
    platform_test::TempDir folder;
    const fs::path sounds = folder.path / "sounds";
    fs::create_directories(sounds / "folder.mp3");
    ASSERT_EQ(::mkfifo((sounds / "fifo.mp3").c_str(), 0600), 0);
    fs::create_symlink(sounds / "fifo.mp3", sounds / "link-to-fifo.mp3");
    fs::create_symlink("/dev/zero", sounds / "link-to-device.mp3");
    const std::vector<fs::path> fifos = {sounds / "fifo.mp3"};

    std::vector<std::string> names = {"sounds/fifo.mp3", "sounds/link-to-fifo.mp3", "sounds/link-to-device.mp3",
                                      "sounds/folder.mp3"};
    std::vector<std::optional<Channel>> channels;
    std::string printed;
    const float peak = peak_heard(folder.path, [&](SdlSoundService& service) {
        testing::internal::CaptureStderr();
        EXPECT_TRUE(done_soon(fifos, [&] {
            for (const std::string& name : names) {
                const auto sound = service.open(name);
                EXPECT_EQ(sound->path(), name);
                channels.push_back(service.play(sound));
            }
        })) << "opening or playing a FIFO as a sound blocked";
        printed = testing::internal::GetCapturedStderr();
    });
    EXPECT_EQ(printed, "");
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_FALSE(channels[i]) << names[i];
    EXPECT_EQ(peak, 0.0f);
}

// A narration is read afresh for every play; a FIFO put in its place after it was opened must
// not block that play either, while the sound opened before goes on being heard.
TEST(NonRegularFiles, AStreamedSoundReplacedByAFifoGetsNoChannel) {
    platform_test::TempDir folder;
    const fs::path narration = folder.path / "narration.mp3";
    fs::copy_file(tones().tone({44100, 2, 6.0, 0.5}), narration);
    const fs::path effect = folder.path / "effect.mp3";
    fs::copy_file(tones().tone({44100, 1, 0.8, 0.5}), effect);

    std::optional<Channel> before, after, effect_after;
    std::string printed;
    const float peak = peak_heard(folder.path, [&](SdlSoundService& service) {
        testing::internal::CaptureStderr();
        const auto long_sound = service.open("narration.mp3");
        const auto short_sound = service.open("effect.mp3");
        before = service.play(long_sound);
        service.stop_all();
        fs::remove(narration);
        fs::remove(effect);
        EXPECT_EQ(::mkfifo(narration.c_str(), 0600), 0);
        EXPECT_EQ(::mkfifo(effect.c_str(), 0600), 0);
        EXPECT_TRUE(done_soon({narration, effect}, [&] {
            after = service.play(long_sound);
            // A short effect was decoded when it was opened: it plays on, whatever the file is now.
            effect_after = service.play(short_sound);
        })) << "playing a narration whose file became a FIFO blocked";
        printed = testing::internal::GetCapturedStderr();
    });
    EXPECT_EQ(printed, "");
    EXPECT_TRUE(before);
    EXPECT_FALSE(after);
    EXPECT_TRUE(effect_after);
    EXPECT_NEAR(peak, 0.5f, 0.1f);
}

TEST(NonRegularFiles, AreNoPictures) {
    platform_test::TempDir folder;
    ASSERT_EQ(::mkfifo((folder.path / "fifo.png").c_str(), 0600), 0);
    fs::create_directory(folder.path / "folder.png");
    // A good picture beside them: 8 x 8 pixels of green.
    SDL_Surface* green = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(green, nullptr, SDL_MapRGB(green->format, 0, 200, 0));
    SDL_SaveBMP(green, (folder.path / "good.bmp").c_str());
    SDL_FreeSurface(green);
    constexpr const char* kBook = R"({
      "stage": {"width": 120, "height": 40, "fps": 30, "background": "#ffffff", "root": "Root"},
      "symbols": {"Root": {"placements": [
        {"kind": "picture", "x": 0, "y": 0, "w": 40, "h": 40, "path": "fifo.png"},
        {"kind": "picture", "x": 40, "y": 0, "w": 40, "h": 40, "path": "folder.png"},
        {"kind": "picture", "x": 80, "y": 0, "w": 40, "h": 40, "path": "good.bmp"}
      ]}}
    })";
    platform::Harness harness(platform::Library::from_json(kBook, "book.json", folder.path), platform::Registry{});
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 120, 40, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    auto renderer = std::make_unique<platform::SdlRenderer>(sdl, folder.path);
    harness.stage().set_renderer(renderer.get());

    EXPECT_TRUE(done_soon({folder.path / "fifo.png"}, [&] {
        harness.start();
        harness.frames(1);
        SDL_RenderPresent(sdl);
    })) << "drawing a FIFO as a picture blocked";
    const auto at = [&](int x) {
        return static_cast<const Uint32*>(surface->pixels)[20 * surface->pitch / 4 + x] & 0xffffffu;
    };
    EXPECT_EQ(at(20), 0xffffffu);  // the background: nothing drawn
    EXPECT_EQ(at(60), 0xffffffu);
    EXPECT_EQ(at(100), 0x00c800u);

    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

}  // namespace
