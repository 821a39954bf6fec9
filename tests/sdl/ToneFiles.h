#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>

// Makes MP3 files of sine tones with sox and lame, so that no sound file lives in the
// repository. Each file is made once in the given folder and reused by later runs; tests running
// side by side each write their own temporary file, and the first one finished is kept.
class ToneFiles {
public:
    struct Tone {
        int rate = 44100;
        int channels = 1;
        double seconds = 2.0;
        double volume = 0.5;
        // The left channel's pitch is always 440 Hz; a stereo tone has this one on the right.
        double right_hertz = 660.0;
    };
    static constexpr double kLeftHertz = 440.0;

    explicit ToneFiles(std::filesystem::path folder) : folder_(std::move(folder)) {
        std::filesystem::create_directories(folder_);
    }

    const std::filesystem::path& folder() const { return folder_; }

    // Throws, saying what is missing, when the tools are not there or fail.
    std::filesystem::path tone(const Tone& tone) const {
        std::ostringstream name;
        name << "tone-" << tone.rate << "hz-" << tone.channels << "ch-" << tone.seconds << "s-v" << tone.volume;
        if (tone.channels == 2) name << "-r" << tone.right_hertz;
        name << ".mp3";
        const std::filesystem::path file = folder_ / name.str();
        if (std::filesystem::exists(file)) return file;

        if (std::system("command -v sox >/dev/null 2>&1 && command -v lame >/dev/null 2>&1") != 0)
            throw std::runtime_error("the sound tests make their MP3 files with sox and lame: install both "
                                     "(apt-get install sox lame)");
        const std::filesystem::path partial = folder_ / (name.str() + "." + std::to_string(::getpid()) + ".part");
        std::ostringstream command;
        // A short fade at either end, so that the tone itself never jumps; the tests look for jumps.
        // No dither: the same tone makes the same file, whichever test made it.
        command << "sox -V1 -D -n -r " << tone.rate << " -c " << tone.channels << " -b 16 -t wav - synth "
                << tone.seconds << " sine " << kLeftHertz;
        if (tone.channels == 2) command << " sine " << tone.right_hertz;
        command << " vol " << tone.volume << " fade h 0.05 -0 0.05"
                << " | lame --quiet -b " << (tone.rate >= 32000 ? 128 : 64) << " --resample " << tone.rate / 1000.0
                << " -m " << (tone.channels == 2 ? "s" : "m") << " - '" << partial.string() << "'";
        if (std::system(command.str().c_str()) != 0 || !std::filesystem::exists(partial))
            throw std::runtime_error("could not make a test MP3 with: " + command.str());
        // The first file made stays: a sound a test has opened never changes under it.
        std::error_code already_there;
        std::filesystem::create_hard_link(partial, file, already_there);
        std::filesystem::remove(partial);
        return file;
    }

private:
    std::filesystem::path folder_;
};
