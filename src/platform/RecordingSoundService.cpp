/*
 * Turns sound requests into text lines instead of audio: record() puts each line in the log and,
 * when set, the echo trace. open() fixes a silent flag in the sound it returns, and play() reads
 * that flag to refuse a channel.
 */
#include "platform/RecordingSoundService.h"

namespace platform {

class RecordingSoundService::RecordedSound : public Sound {
public:
    RecordedSound(std::string path, bool silent) : Sound(std::move(path)), silent(silent) {}
    bool silent;
};

void RecordingSoundService::record(std::string line) {
    // Copied here first, because the move below gives the string away.
    if (trace_) trace_->push_back(line);
    log_.push_back(std::move(line));
}

std::shared_ptr<Sound> RecordingSoundService::open(const std::string& path) {
    record("open " + path);
    // Missing is decided at open: a later set_missing() leaves sounds already opened unchanged.
    return std::make_shared<RecordedSound>(path, missing_.count(path) > 0);
}

std::optional<Channel> RecordingSoundService::play(const std::shared_ptr<Sound>& sound) {
    if (!sound) return std::nullopt;
    auto* recorded = dynamic_cast<RecordedSound*>(sound.get());
    if (no_free_channel_ || (recorded && recorded->silent)) {
        record("play " + sound->path() + " none");
        return std::nullopt;
    }
    // Refused plays use up no number: a success, a refusal and a success log ch1, none, ch2.
    Channel ch{next_channel_++};
    record("play " + sound->path() + " ch" + std::to_string(ch.id));
    return ch;
}

void RecordingSoundService::stop(Channel channel) { record("stop ch" + std::to_string(channel.id)); }

void RecordingSoundService::stop_all() { record("stopall"); }

std::vector<std::string> RecordingSoundService::take() {
    std::vector<std::string> out;
    out.swap(log_);
    return out;
}

std::string RecordingSoundService::joined(const char* separator) const {
    std::string out;
    for (std::size_t i = 0; i < log_.size(); ++i) {
        if (i) out += separator;
        out += log_[i];
    }
    return out;
}

}  // namespace platform
