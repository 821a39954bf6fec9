#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// A file the program reads from its own folder: opened only if it is a regular file. A FIFO,
// a device or a socket put where a sound, a picture or a content file should be would block
// the thread that opens or reads it (or never end); such a path is treated as no file at all.
// The descriptor is closed when the object goes.
class RegularFile {
public:
    // The file opened for reading, or nothing if the path names no regular file.
    static std::optional<RegularFile> open(const std::filesystem::path& path);

    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    int fd() const { return fd_; }
    // The file's size when it was opened.
    std::size_t size() const { return size_; }
    // The whole file, or nothing if reading failed.
    std::optional<std::string> read_all() const;

private:
    RegularFile(int fd, std::size_t size) : fd_(fd), size_(size) {}
    int fd_ = -1;
    std::size_t size_ = 0;
};

}  // namespace platform
