#pragma once

namespace platform {

class WindowService {
public:
    virtual ~WindowService() = default;
    virtual void set_fullscreen() = 0;
    // Whether a focus outline may be drawn around the control that has the focus.
    virtual void set_focus_rect(bool on) = 0;
    virtual void quit() = 0;
};

}  // namespace platform
