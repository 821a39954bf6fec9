#pragma once

#include <string>

struct SDL_Window;

namespace platform {

// What the X server around a window can do. Kept apart from the rest of the SDL code
// because Xlib's headers define macros (None, Bool, Status) that clash with ours.
class X11Session {
public:
    // True on an X display where no window manager runs (a bare kiosk session, a
    // virtual screen): nobody would honour a full-screen request there. False on any
    // other video system, where SDL's own full screen works.
    static bool lacks_window_manager(SDL_Window* window);
    // Why the X display of that name cannot be reached (the system's word for the failed
    // connection), or nothing when it now can.
    static std::string unreachable(const char* display_name);
};

}  // namespace platform
