#include "common/ReadButton.h"

#include <charconv>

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
        if (platform::Clip* b = owner.child(base + std::to_string(i))) wire(owner, *b, event, handler_name, handler);
}

void ReadButton::reset_row(platform::Clip& owner, const std::string& base, unsigned count) {
    for (unsigned i = 0; i < count; ++i)
        if (platform::Clip* b = owner.child(base + std::to_string(i))) b->stop_at(1);
}

std::optional<unsigned> ReadButton::number_of(std::string_view name, std::string_view base) {
    if (name.size() <= base.size() || name.substr(0, base.size()) != base) return std::nullopt;
    const std::string_view digits = name.substr(base.size());
    unsigned n = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return n;
}

void ReadButton::act(platform::Clip& button, const Steps& steps) {
    // Keep the button alive through the steps: a reset may move clips around it.
    auto keep = button.handle();
    button.stage().sound().stop_all();
    const auto n = number_of(button.name(), steps.base);
    if (!n) return;  // not a member of this row: nothing to play
    if (steps.store) steps.store(*n, button);
    if (steps.reset) steps.reset();
    if (steps.mark == Mark::Lit)
        button.stop_at(2);
    else
        button.play_from(1);
    if (steps.play) steps.play();
}

}  // namespace book
