#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class Stream;

// The one thread that decodes ahead for every stream being played, so that neither the audio
// callback nor the program's own thread ever waits on a file. It looks at each stream often
// enough that a stream's ring never runs dry; a stream nobody plays any more is dropped.
class StreamFeeder {
public:
    StreamFeeder();
    ~StreamFeeder();
    StreamFeeder(const StreamFeeder&) = delete;
    StreamFeeder& operator=(const StreamFeeder&) = delete;

    // Keeps the stream topped up for as long as someone else holds it.
    void add(const std::shared_ptr<Stream>& stream);

    // Returns once every stream has been topped up after this call. The audio callback never
    // calls this; it lets a caller that mixes faster than real time keep the streams ahead.
    void wait_until_fed();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable fed_;
    std::vector<std::weak_ptr<Stream>> streams_;
    std::uint64_t rounds_ = 0;
    bool in_round_ = false;
    bool woken_ = false;
    bool quitting_ = false;
    std::thread thread_;  // last, so that it starts after everything it uses
};

}  // namespace platform
