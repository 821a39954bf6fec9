#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clip.h"
#include "platform/SoundService.h"

namespace book {

// A screen whose buttons swell and pop under the pointer. Roll-over scales the button
// to 1.1 (1 s, "easeoutelastic") and plays the pop on a new channel; roll-out scales it
// back to 1 (0.5 s). In the lit form the roll-over also lights the button and stops
// every sound before the pop, and the roll-out returns the button to its idle look.
// No form stops an earlier pop by its channel: plain pops overlap, lit ones cut.
class HoverScreen : public platform::Clip {
public:
    enum class Form { Plain, Lit };

    static const std::string& pop_path();

    explicit HoverScreen(Form form) : form_(form) {}

    // The hover record.
    std::weak_ptr<platform::Clip> currentClicked;
    std::shared_ptr<platform::Sound> mySound0;
    std::optional<platform::Channel> myChannel0;
    std::vector<std::string> addSoundArray0;

    void over(platform::PointerEvent& e);
    void out(platform::PointerEvent& e);

protected:
    // Opens a fresh pop sound; the screens do this each time they wire their buttons.
    void open_pop();
    // Roll-over -> over, roll-out -> out, owned by this screen.
    void wire_hover(platform::Clip& control);
    // Puts a control back at rest at once: scale 1, any swell still running replaced (in
    // the lit form also its idle look). For a screen that is shown again: a control taken
    // off the screen under the pointer never had its roll-out.
    void rest(platform::Clip& control);

private:
    Form form_;
};

}  // namespace book
