/*
 * Wires rows of numbered two-state buttons and runs the fixed sequence of one press. wire_row and
 * reset_row walk the same numbers, 0 to count - 1, while act reads the number back out of the
 * button's name and hands it to the owner's callbacks, which may be left empty.
 */
#include "common/ReadButton.h"

#include "common/ChildRow.h"
#include "common/TwoStateButton.h"
#include "platform/SoundService.h"
#include "platform/Stage.h"

namespace book {

void ReadButton::wire(platform::Clip& owner, platform::Clip& button, platform::EventType event,
                      const std::string& handler_name, platform::Handler handler) {
    button.on(event, owner, handler_name, std::move(handler));
    button.set_hand_cursor(true);
    button.set_children_pointer_input(false);
}

void ReadButton::wire_row(platform::Clip& owner, const std::string& base, unsigned count, platform::EventType event,
                          const std::string& handler_name, const platform::Handler& handler) {
    for (unsigned i = 0; i < count; ++i)
        if (platform::Clip* b = ChildRow::child(owner, base, static_cast<int>(i)))
            wire(owner, *b, event, handler_name, handler);
}

void ReadButton::reset_row(platform::Clip& owner, const std::string& base, unsigned count) {
    for (unsigned i = 0; i < count; ++i)
        if (platform::Clip* b = ChildRow::child(owner, base, static_cast<int>(i))) TwoStateButton::idle(*b);
}

void ReadButton::act(platform::Clip& button, const Steps& steps) {
    // Keep the button alive through the steps: a reset may move clips around it.
    auto keep = button.handle();
    // Sounds stop even when the name turns out not to belong to the row.
    button.stage().sound().stop_all();
    const int n = ChildRow::number(button.name(), steps.base);
    if (n < 0) return;  // not a member of this row: nothing to play
    if (steps.store) steps.store(static_cast<unsigned>(n), button);
    // The reset comes before the mark, because a reset of this row would send a button already
    // marked back to idle.
    if (steps.reset) steps.reset();
    if (steps.mark == Mark::Lit)
        TwoStateButton::lit(button);
    else
        button.play_from(1);
    if (steps.play) steps.play();
}

}  // namespace book
