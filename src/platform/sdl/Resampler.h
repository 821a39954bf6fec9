#pragma once

#include <cstddef>
#include <vector>

namespace platform {

// Turns a file's frames (mono or stereo, any rate) into stereo frames at the device's rate, by
// straight-line interpolation between neighbouring frames. It keeps its place between calls, so
// a file decoded piece by piece sounds the same as one converted whole.
class Resampler {
public:
    Resampler(int from_rate, int to_rate);

    // A file may switch rate between frames; the place in time is kept.
    void set_from_rate(int from_rate);

    // Appends to out the stereo frames that fall before the last input frame.
    void convert(const float* in, std::size_t frames, int channels, std::vector<float>& out);
    // At the end of the file: appends the frames that were waiting on a next input frame.
    void finish(std::vector<float>& out);

    // Most output frames one convert() of `frames` input frames can append.
    std::size_t max_output(std::size_t frames) const;

private:
    int to_rate_;
    double step_;       // input frames per output frame
    double place_ = 0;  // where the next output frame lies, in input frames after previous_
    float previous_[2] = {0, 0};
    bool started_ = false;
};

}  // namespace platform
