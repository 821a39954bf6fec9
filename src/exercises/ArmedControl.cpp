/*
 * Attaches or detaches an owner's handler together with the hand cursor and, on request, the
 * pointer input. A handler is identified by event, owner and name, so disarm and armed need the
 * same three that arm was given.
 */
#include "exercises/ArmedControl.h"

namespace book {

void ArmedControl::arm(platform::Clip& control, const platform::Clip& owner, const std::string& handler_name,
                       platform::Handler handler, Input input, platform::EventType event) {
    if (input == Input::Switch) control.set_pointer_input(true);
    control.set_hand_cursor(true);
    control.on(event, owner, handler_name, std::move(handler));
}

void ArmedControl::disarm(platform::Clip& control, const platform::Clip& owner, const std::string& handler_name,
                          Input input, platform::EventType event) {
    if (input == Input::Switch) control.set_pointer_input(false);
    control.set_hand_cursor(false);
    control.off(event, owner, handler_name);
}

// Both signs must hold: a hand cursor without this handler does not count.
bool ArmedControl::armed(const platform::Clip& control, const platform::Clip& owner, const std::string& handler_name,
                         platform::EventType event) {
    return control.hand_cursor() && control.has_handler(event, owner, handler_name);
}

}  // namespace book
