#include "platform/sdl/X11Session.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cerrno>
#include <cstring>

namespace platform {

bool X11Session::lacks_window_manager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    // A window manager that follows the common desktop conventions names its check
    // window on the root window.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return true;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int rc = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                      &format, &count, &after, &data);
    const bool present = rc == Success && type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return !present;
#else
    (void)window;
    return false;
#endif
}

std::string X11Session::unreachable(const char* display_name) {
#if defined(SDL_VIDEO_DRIVER_X11)
    errno = 0;
    if (Display* display = XOpenDisplay(display_name)) {
        XCloseDisplay(display);
        return {};
    }
    // A connection made and then turned away (no access, too many clients) leaves no errno.
    return errno != 0 ? std::strerror(errno) : "the server turned the connection away";
#else
    (void)display_name;
    return "this program was built without X11";
#endif
}

}  // namespace platform
