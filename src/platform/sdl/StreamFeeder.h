#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class Stream;

// The one thread that decodes ahead for every stream being played, so that neither the audio
// callback nor the program's own thread ever waits on a file. It sleeps until there is work:
// a new stream, a caller waiting to be fed, or the audio callback finding a stream below its
// low mark (a fraction of a second still to play), so a narration wakes it a few times a
// second rather than on a clock. A stream nobody plays any more is dropped.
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

    // For the audio callback: a stream has fallen below its low mark. Never blocks.
    void wake();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable fed_;
    std::vector<std::weak_ptr<Stream>> streams_;
    std::uint64_t rounds_ = 0;
    bool in_round_ = false;
    bool quitting_ = false;
    // Moved on by every call for a round; the thread sleeps on it between rounds, so a call
    // made while a round is under way is never lost.
    std::atomic<std::uint32_t> calls_{0};
    std::thread thread_;  // last, so that it starts after everything it uses
};

}  // namespace platform
