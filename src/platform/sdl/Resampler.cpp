#include "platform/sdl/Resampler.h"

#include <cmath>

namespace platform {

namespace {

// A damaged frame can decode to values that are not numbers; they would poison the whole mix.
float heard(float sample) { return std::isfinite(sample) ? sample : 0.0f; }

}  // namespace

Resampler::Resampler(int from_rate, int to_rate) : to_rate_(to_rate), step_(1.0) { set_from_rate(from_rate); }

void Resampler::set_from_rate(int from_rate) { step_ = static_cast<double>(from_rate) / to_rate_; }

std::size_t Resampler::max_output(std::size_t frames) const {
    return static_cast<std::size_t>(std::ceil(static_cast<double>(frames + 1) / step_)) + 1;
}

void Resampler::convert(const float* in, std::size_t frames, int channels, std::vector<float>& out) {
    for (std::size_t i = 0; i < frames; ++i) {
        const float left = heard(in[i * channels]);
        const float right = channels > 1 ? heard(in[i * channels + 1]) : left;
        if (!started_) {
            // The first frame is heard as it is; output starts exactly on it.
            previous_[0] = left;
            previous_[1] = right;
            started_ = true;
            continue;
        }
        for (; place_ < 1.0; place_ += step_) {
            const float t = static_cast<float>(place_);
            out.push_back(previous_[0] + (left - previous_[0]) * t);
            out.push_back(previous_[1] + (right - previous_[1]) * t);
        }
        place_ -= 1.0;
        previous_[0] = left;
        previous_[1] = right;
    }
}

void Resampler::finish(std::vector<float>& out) {
    if (!started_) return;
    // The last input frame lasts as long as any other: hold it for its share of time.
    for (; place_ < 1.0; place_ += step_) {
        out.push_back(previous_[0]);
        out.push_back(previous_[1]);
    }
    place_ -= 1.0;
    started_ = false;
}

}  // namespace platform
