#pragma once

#include <span>
#include <string>

#include "common/ColourOwner.h"
#include "platform/Clip.h"

namespace book {

// A sequence of views within one page: its own next and back arrows turn its frames
// with a click each, dimmed at either end; no tabs, labels or narration. Its click is
// heard on every step. The two classes differ only in whether a next step first stops
// every sound.
class SubPager : public platform::Clip, public ColourOwner {
public:
    struct Row {
        std::string symbol;
        bool stopsAllOnNext;
    };

    static std::span<const Row> rows();
    static const std::string& click_path();

    explicit SubPager(const Row& row);

    void initi();
    void nextFun(platform::PointerEvent& e);
    void backFun(platform::PointerEvent& e);

private:
    void frame1();
    void play_click();

    const Row& row_;
};

}  // namespace book
