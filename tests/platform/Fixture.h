#pragma once

// Small helpers shared by the platform tests: a content document around a few
// symbols, and a book class that writes what its frame scripts and handlers do
// into a log the test owns.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Harness.h"

namespace platform_test {

using Log = std::vector<std::string>;
using Action = std::function<void(platform::Clip&)>;

// A 400 x 300 stage at 10 frames a second (one displayed frame is 100 ms), whose
// root screen is `root`; `symbols` is the inside of the "symbols" object.
inline std::string book(const std::string& symbols, const std::string& root = "Root") {
    return R"({"stage": {"width": 400, "height": 300, "fps": 10, "root": ")" + root + R"("}, "symbols": {)" + symbols +
           "}}";
}

// How a clip is called in the logs: its instance name, or its symbol's name.
inline std::string tag(const platform::Clip* c) {
    if (!c) return "null";
    if (!c->name().empty()) return c->name();
    if (!c->symbol_name().empty()) return c->symbol_name();
    return "stage";
}

// Each frame script writes "TAG:FRAME" (plus " in PARENT" when the clip has a parent),
// then runs the test's own action for that frame, if any.
class Recorder : public platform::Clip {
public:
    Recorder(Log& log, int frames, std::map<int, Action> actions) {
        for (int f = 1; f <= frames; ++f)
            set_frame_script(f, [this, &log, f, act = actions[f]] {
                log.push_back(tag(this) + ":" + std::to_string(f) + (parent() ? " in " + tag(parent()) : ""));
                if (act) act(*this);
            });
    }
};

inline void record(platform::Registry& r, Log& log, const std::string& symbol, int frames,
                   std::map<int, Action> actions = {}) {
    r.bind(symbol, [&log, frames, actions] { return std::make_shared<Recorder>(log, frames, actions); });
}

inline const char* event_name(platform::EventType t) {
    switch (t) {
        case platform::EventType::Press: return "Press";
        case platform::EventType::Release: return "Release";
        case platform::EventType::Click: return "Click";
        case platform::EventType::RollOver: return "RollOver";
        case platform::EventType::RollOut: return "RollOut";
        case platform::EventType::PointerOut: return "PointerOut";
    }
    return "?";
}

// Attaches a handler (owned by `on` itself unless told otherwise) that logs
// "EVENT TARGET@CURRENT_TARGET".
inline void listen(platform::Clip& on, platform::EventType type, Log& log, const platform::Clip* owner = nullptr,
                   const std::string& name = "log") {
    on.on(type, owner ? *owner : on, name, [&log](platform::PointerEvent& e) {
        log.push_back(std::string(event_name(e.type)) + " " + tag(e.target) + "@" + tag(e.current_target));
    });
}

}  // namespace platform_test
