#include "pages/ListenStrip.h"

#include <array>

#include "common/ChildRow.h"
#include "common/RowTable.h"
#include "common/TwoStateButton.h"
#include "platform/Registry.h"
#include "platform/Stage.h"

namespace book {

namespace {

using platform::EventType;
using Mark = ReadButton::Mark;

// name, read buttons, event, mark, pointer-out returns the button, sound file, demo words
constexpr std::array<ListenStrip::Row, 3> kRows{{
    {"Symbol3copy_2", 1, EventType::Press, Mark::Animate, true, &ListenStrip::word_path, "Word"},
    {"Symbol_un7_1_2", 2, EventType::Click, Mark::Lit, false, &ListenStrip::what_path, "What"},
    {"Symbol3copy7_2", 2, EventType::Click, Mark::Lit, false, &ListenStrip::what_path, "What"},
}};

constexpr const char* kBase = "read";

}  // namespace

std::span<const ListenStrip::Row> ListenStrip::rows() { return kRows; }

const ListenStrip::Row* ListenStrip::row_of(std::string_view symbol) { return RowTable::find(rows(), symbol); }

void ListenStrip::bind_all(platform::Registry& registry) { RowTable::bind<ListenStrip>(registry, rows()); }

std::string ListenStrip::word_path(unsigned n) { return "AllUn/un1/sounds/word" + std::to_string(n) + ".mp3"; }

std::string ListenStrip::what_path(unsigned n) { return "AllUn/un7/sounds/what" + std::to_string(n) + ".mp3"; }

ListenStrip::ListenStrip(const Row& row) : row_(row) {
    set_frame_script(1, [this] { enter(); });
}

// Entry neither stops nor starts a sound and leaves every button as the content gives it.
void ListenStrip::enter() {
    stop_at(1);
    empty_read_slot();
    init();
}

void ListenStrip::init() {
    voicesNum = row_.voicesNum;
    // A member the content does not hold is simply left out.
    ReadButton::wire_row(*this, kBase, voicesNum, row_.event, "navegatevoices",
                         [this](platform::PointerEvent& e) { navegatevoices(e); });
    if (!row_.outReturns) return;
    for (unsigned i = 0; i < voicesNum; ++i)
        if (platform::Clip* b = ChildRow::child(*this, kBase, static_cast<int>(i)))
            b->on(EventType::PointerOut, *this, "navegatevoicesOUT",
                  [this](platform::PointerEvent& e) { navegatevoicesOUT(e); });
}

void ListenStrip::navegatevoices(platform::PointerEvent& e) {
    if (!e.current_target) return;
    ReadButton::Steps s;
    s.base = kBase;
    s.store = [this](unsigned n, platform::Clip& button) {
        currentClickedNum = n;
        currentClicked = button.handle();
    };
    s.reset = [this] { ReadButton::reset_row(*this, kBase, voicesNum); };
    s.mark = row_.mark;
    s.play = [this] { loadSound(); };
    ReadButton::act(*e.current_target, s);
}

// The button goes back to its idle look; its sound plays on.
void ListenStrip::navegatevoicesOUT(platform::PointerEvent& e) {
    if (!e.current_target) return;
    currentClicked = e.current_target->handle();
    TwoStateButton::idle(*e.current_target);
}

void ListenStrip::loadSound() {
    play_in_read_slot(stage().sound(), [this] { return row_.path(currentClickedNum); });
}

}  // namespace book
