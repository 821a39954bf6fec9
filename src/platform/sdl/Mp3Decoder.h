#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

// Keeps mpg123.h out of every file that only wants samples.
struct mpg123_handle_struct;

namespace platform {

// Reads an MP3 file as float samples, a few frames at a time, so that a long file can be
// played while it is still being read. The decoder never prints: damage in the middle of a file
// is skipped, and a file that breaks off ends there. Only a regular file is read (a FIFO or a
// device in its place is no sound, and never blocks), through a read-ahead buffer of its own.
class Mp3Decoder {
public:
    // Nothing when the file is missing, is no regular file, or its first frame cannot be decoded.
    static std::unique_ptr<Mp3Decoder> open(const std::string& file);
    ~Mp3Decoder();
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;

    // The format of the frames the last read returned (or the next one will, before any read).
    int rate() const { return rate_; }
    int channels() const { return channels_; }
    // Length in seconds as the file describes it (tag or file size), without decoding it.
    std::optional<double> seconds() const;

    // Fills out (room for max_frames stereo frames) with up to max_frames interleaved frames
    // of channels() floats each.
    // Returns the number of frames read; 0 means the file has ended (or broke off).
    std::size_t read(float* out, std::size_t max_frames);

private:
    // The open file and what has been read ahead of the decoder.
    struct Source;

    Mp3Decoder(mpg123_handle_struct* handle, std::unique_ptr<Source> source);
    bool update_format();

    // The decoder reads through the source until it is closed, so the source outlives it.
    std::unique_ptr<Source> source_;
    mpg123_handle_struct* handle_;
    int rate_ = 0;
    int channels_ = 0;
    bool ended_ = false;
};

}  // namespace platform
