#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "common/ReadButton.h"
#include "common/ReadSlot.h"
#include "platform/Clip.h"

namespace platform {
class Registry;
}

namespace book {

// A small clip among a unit's pages: one row of read buttons read0.., each playing one
// numbered sound of a fixed folder (the words of a list). Its sound names carry no frame
// numbers, so it reads nothing of the clips around it.
//
// The three strips of the book are this one class; they differ only in their row.
class ListenStrip : public platform::Clip, public ReadSlot {
public:
    struct Row {
        const char* name;  // the strip symbol
        unsigned voicesNum;
        platform::EventType event;  // the pointer event that plays
        ReadButton::Mark mark;      // how the used button shows it
        bool outReturns;            // pointer-out sends the button back to its idle look
        std::string (*path)(unsigned n);
        const char* spoken;  // the demo recording of button n says this, then n
    };

    static std::span<const Row> rows();
    static const Row* row_of(std::string_view symbol);
    static void bind_all(platform::Registry& registry);

    // The two folders the strips play from.
    static std::string word_path(unsigned n);  // "AllUn/un1/sounds/word" + n + ".mp3"
    static std::string what_path(unsigned n);  // "AllUn/un7/sounds/what" + n + ".mp3"

    explicit ListenStrip(const Row& row);
    const Row& row() const { return row_; }

    // --- fields
    unsigned voicesNum = 0;
    unsigned currentClickedNum = 0;
    std::weak_ptr<platform::Clip> currentClicked;

    // --- operations
    void init();
    void navegatevoices(platform::PointerEvent& e);
    void navegatevoicesOUT(platform::PointerEvent& e);
    void loadSound();

private:
    void enter();

    const Row& row_;
};

}  // namespace book
