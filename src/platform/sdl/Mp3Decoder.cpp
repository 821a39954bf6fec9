#include "platform/sdl/Mp3Decoder.h"

#include <mpg123.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "platform/RegularFile.h"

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

// libmpg123 reads a few bytes at a time while it looks for the first frame. Straight from the
// file that is a system call per byte: over a hundred thousand for a file that is no MP3 (it
// gives up after some 128 KiB), tens of milliseconds on the thread that opens the sound. Read
// ahead in blocks, the same search costs a millisecond; a good file needs one block to start.
constexpr std::size_t kReadAhead = 16 * 1024;

}  // namespace

struct Mp3Decoder::Source {
    explicit Source(RegularFile opened) : file(std::move(opened)) {}

    RegularFile file;
    std::array<char, kReadAhead> buffer;
    off_t start = 0;         // the place in the file of buffer[0]
    std::size_t filled = 0;  // bytes of the buffer read from there
    std::size_t next = 0;    // the next byte of the buffer to hand over

    // The decoder's reads and seeks, in the shape of read(2) and lseek(2).
    static mpg123_ssize_t read(void* self, void* out, std::size_t bytes) {
        auto& source = *static_cast<Source*>(self);
        if (source.next == source.filled && !source.refill()) return -1;
        const std::size_t count = std::min(bytes, source.filled - source.next);
        std::memcpy(out, source.buffer.data() + source.next, count);
        source.next += count;
        return static_cast<mpg123_ssize_t>(count);
    }

    static off_t seek(void* self, off_t offset, int whence) {
        auto& source = *static_cast<Source*>(self);
        off_t base = 0;
        if (whence == SEEK_CUR)
            base = source.start + static_cast<off_t>(source.next);
        else if (whence == SEEK_END)
            base = static_cast<off_t>(source.file.size());
        else if (whence != SEEK_SET)
            base = -1;
        // Offsets can come from the file's own headers: a sum that would overflow is refused.
        off_t target = -1;
        if (base < 0 || __builtin_add_overflow(base, offset, &target) || target < 0) {
            errno = EINVAL;
            return -1;
        }
        // The search for a frame steps back and forth by a few bytes: stay in the buffer.
        if (target >= source.start && target <= source.start + static_cast<off_t>(source.filled)) {
            source.next = static_cast<std::size_t>(target - source.start);
        } else {
            source.start = target;
            source.filled = source.next = 0;
        }
        return target;
    }

    // Reads the block that follows the buffer; false if reading failed. At the end of the file
    // the buffer is left empty, and the read above hands over nothing.
    bool refill() {
        start += static_cast<off_t>(filled);
        filled = next = 0;
        for (;;) {
            const ssize_t got = ::pread(file.fd(), buffer.data(), buffer.size(), start);
            if (got >= 0) {
                filled = static_cast<std::size_t>(got);
                return true;
            }
            if (errno != EINTR) return false;
        }
    }
};

Mp3Decoder::Mp3Decoder(mpg123_handle_struct* handle, std::unique_ptr<Source> source)
    : source_(std::move(source)), handle_(handle) {}

std::unique_ptr<Mp3Decoder> Mp3Decoder::open(const std::string& file) {
    if (!library_ready()) return nullptr;
    // Looked at before anything else: what is no regular file is never opened for reading.
    auto opened = RegularFile::open(file);
    if (!opened) return nullptr;
    int error = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    if (!handle) return nullptr;
    std::unique_ptr<Mp3Decoder> decoder(new Mp3Decoder(handle, std::make_unique<Source>(std::move(*opened))));

    // A broken file must not print to the user's terminal. Tags are passed over unread: a
    // tag header can claim up to 256 MB, which would otherwise all be read (and held) before
    // the first frame is even looked for.
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_SKIP_ID3V2, 0.0);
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

    // No clean-up callback: the source belongs to the decoder, which frees it after closing.
    if (mpg123_replace_reader_handle(handle, &Source::read, &Source::seek, nullptr) != MPG123_OK) return nullptr;
    if (mpg123_open_handle(handle, decoder->source_.get()) != MPG123_OK) return nullptr;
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
