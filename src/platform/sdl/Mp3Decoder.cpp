#include "platform/sdl/Mp3Decoder.h"

#include <mpg123.h>

namespace platform {

namespace {

// Older libmpg123 versions need one global set-up before the first handle; newer ones ignore it.
bool library_ready() {
    static const bool ready = mpg123_init() == MPG123_OK;
    return ready;
}

// Calls that deliver nothing, in a row, before a file is taken as over: a stretch of damage
// longer than this many resync attempts ends the sound instead of looping on it.
constexpr int kMaxEmptyReads = 64;

}  // namespace

std::unique_ptr<Mp3Decoder> Mp3Decoder::open(const std::string& file) {
    if (!library_ready()) return nullptr;
    int error = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    if (!handle) return nullptr;
    std::unique_ptr<Mp3Decoder> decoder(new Mp3Decoder(handle));

    // A broken file must not print to the user's terminal.
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Float at whatever rate and channel count the file has; the mixer converts from there,
    // which keeps mpg123's crude built-in resampling out of the sound.
    mpg123_format_none(handle);
    const long* rates = nullptr;
    std::size_t rate_count = 0;
    mpg123_rates(&rates, &rate_count);
    bool any_format = false;
    for (std::size_t i = 0; i < rate_count; ++i) {
        if (mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32) == MPG123_OK)
            any_format = true;
    }
    if (!any_format) return nullptr;

    if (mpg123_open(handle, file.c_str()) != MPG123_OK) return nullptr;
    // Reading the format parses the first frame: a file that has none is no sound.
    if (!decoder->update_format()) return nullptr;
    return decoder;
}

Mp3Decoder::~Mp3Decoder() {
    mpg123_close(handle_);
    mpg123_delete(handle_);
}

bool Mp3Decoder::update_format() {
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK) return false;
    if (encoding != MPG123_ENC_FLOAT_32 || rate <= 0 || (channels != 1 && channels != 2)) return false;
    rate_ = static_cast<int>(rate);
    channels_ = channels;
    return true;
}

std::optional<double> Mp3Decoder::seconds() const {
    const off_t samples = mpg123_length(handle_);
    if (samples < 0 || rate_ <= 0) return std::nullopt;
    return static_cast<double>(samples) / rate_;
}

std::size_t Mp3Decoder::read(float* out, std::size_t max_frames) {
    for (int attempt = 0; !ended_ && attempt < kMaxEmptyReads; ++attempt) {
        std::size_t bytes = 0;
        const int result = mpg123_read(handle_, out, max_frames * channels_ * sizeof(float), &bytes);
        if (result == MPG123_NEW_FORMAT) {
            // The frames handed over so far were in the old format; none come with this message.
            if (!update_format()) ended_ = true;
            continue;
        }
        // After an error (damaged frames) the decoder looks for the next good frame on the next
        // call, so a damaged stretch is skipped rather than ending the sound.
        if (result != MPG123_OK && result != MPG123_ERR) ended_ = true;
        const std::size_t frames = bytes / (channels_ * sizeof(float));
        if (frames > 0) return frames;
    }
    ended_ = true;
    return 0;
}

}  // namespace platform
