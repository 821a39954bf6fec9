#include "platform/sdl/StreamFeeder.h"

#include <pthread.h>

#include "platform/sdl/Stream.h"

namespace platform {

StreamFeeder::StreamFeeder() : thread_([this] { run(); }) {
    // Named, so that it can be told apart where threads are listed (top -H, /proc).
    pthread_setname_np(thread_.native_handle(), "decoder");
}

StreamFeeder::~StreamFeeder() {
    {
        std::lock_guard lock(mutex_);
        quitting_ = true;
    }
    wake();
    thread_.join();
}

void StreamFeeder::add(const std::shared_ptr<Stream>& stream) {
    {
        std::lock_guard lock(mutex_);
        streams_.push_back(stream);
    }
    wake();
}

void StreamFeeder::wake() {
    calls_.fetch_add(1, std::memory_order_release);
    calls_.notify_one();
}

void StreamFeeder::wait_until_fed() {
    std::unique_lock lock(mutex_);
    // A round under way may have passed some streams already; the one after it has not.
    const std::uint64_t target = rounds_ + (in_round_ ? 2 : 1);
    wake();
    fed_.wait(lock, [&] { return rounds_ >= target || quitting_; });
}

void StreamFeeder::run() {
    std::unique_lock lock(mutex_);
    while (!quitting_) {
        // Read before the round: a call from here on makes the wait below return at once.
        const std::uint32_t seen = calls_.load(std::memory_order_acquire);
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

        if (quitting_) break;
        lock.unlock();
        calls_.wait(seen, std::memory_order_acquire);
        lock.lock();
    }
}

}  // namespace platform
