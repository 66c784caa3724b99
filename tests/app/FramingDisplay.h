#pragma once

#include <string>
#include <sys/types.h>

// A display of its own for the window manager tests, for the process's life,
// with a manager that frames windows with a title bar as a desktop does:
// an X server (Xvfb) with Openbox, or a headless Wayland compositor (Weston)
// with XWayland, whose X11 windows it frames itself. The environment then
// points at it (DISPLAY; for Wayland also WAYLAND_DISPLAY, XDG_SESSION_TYPE
// and XDG_RUNTIME_DIR, as a Wayland session sets them).
class FramingDisplay
{
public:
    enum class Kind { X11, Wayland };

    explicit FramingDisplay(Kind kind);
    ~FramingDisplay();
    FramingDisplay(const FramingDisplay &) = delete;
    FramingDisplay &operator=(const FramingDisplay &) = delete;

    bool isRunning() const { return m_missing.empty(); }
    // Why the display is not running, for the message of a skipped test.
    const std::string &missing() const { return m_missing; }

private:
    void startX11();
    void startWayland();

    std::string m_missing = "not started";
    pid_t m_server = -1;
    pid_t m_manager = -1;
    std::string m_runtimeFolder; // Weston's socket and log
};
