#include "platform/sdl/StreamFeeder.h"

#include <chrono>

#include "platform/sdl/Stream.h"

namespace platform {

namespace {

// How often streams are looked at: far shorter than the half second each holds ahead.
constexpr std::chrono::milliseconds kRoundGap{20};

}  // namespace

StreamFeeder::StreamFeeder() : thread_([this] { run(); }) {}

StreamFeeder::~StreamFeeder() {
    {
        std::lock_guard lock(mutex_);
        quitting_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void StreamFeeder::add(const std::shared_ptr<Stream>& stream) {
    {
        std::lock_guard lock(mutex_);
        streams_.push_back(stream);
        woken_ = true;
    }
    wake_.notify_all();
}

void StreamFeeder::wait_until_fed() {
    std::unique_lock lock(mutex_);
    // A round under way may have passed some streams already; the one after it has not.
    const std::uint64_t target = rounds_ + (in_round_ ? 2 : 1);
    woken_ = true;
    wake_.notify_all();
    fed_.wait(lock, [&] { return rounds_ >= target || quitting_; });
}

void StreamFeeder::run() {
    std::unique_lock lock(mutex_);
    while (!quitting_) {
        in_round_ = true;
        // Only this thread removes streams and add() appends, so this round's streams stay
        // the first ones in the list while it is unlocked.
        const std::vector<std::weak_ptr<Stream>> round = streams_;
        lock.unlock();
        std::vector<bool> done(round.size(), true);
        for (std::size_t i = 0; i < round.size(); ++i) {
            if (auto stream = round[i].lock()) {
                stream->top_up();
                done[i] = stream->decoded_all();
            }
        }
        lock.lock();

        std::vector<std::weak_ptr<Stream>> kept;
        for (std::size_t i = 0; i < streams_.size(); ++i) {
            if (i >= done.size() || !done[i]) kept.push_back(std::move(streams_[i]));
        }
        streams_ = std::move(kept);
        ++rounds_;
        in_round_ = false;
        fed_.notify_all();

        const auto called = [&] { return woken_ || quitting_; };
        if (streams_.empty())
            wake_.wait(lock, called);
        else
            wake_.wait_for(lock, kRoundGap, called);
        woken_ = false;
    }
}

}  // namespace platform
