#include "FramingDisplay.h"

#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <vector>
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif
#include <unistd.h>

namespace {

constexpr int StartTimeoutMs = 20000;

bool HasProgram(const char *name)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}

pid_t Spawn(std::initializer_list<std::string> arguments, int closeInChild)
{
    std::vector<std::string> kept(arguments);
    std::vector<char *> argv;
    for (std::string &argument : kept)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
#ifdef Q_OS_LINUX
        // Gone with the test, even when it aborts.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif
        if (closeInChild >= 0)
            ::close(closeInChild);
        // Their messages (Openbox's about menus and key bindings) are not the test's.
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

void Stop(pid_t &pid)
{
    if (pid > 0) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
}

// Whether the child has ended; an ended child is reaped and forgotten.
bool HasEnded(pid_t &pid)
{
    if (pid <= 0 || ::waitpid(pid, nullptr, WNOHANG) == pid) {
        pid = -1;
        return true;
    }
    return false;
}

// Whether the X window manager runs: it sets the root window's desktop count.
bool WaitForManager(int timeoutMs)
{
    if (!HasProgram("xdotool"))
        return true;
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        if (std::system("xdotool get_num_desktops >/dev/null 2>&1") == 0)
            return true;
        ::usleep(50 * 1000);
    }
    return false;
}

// The display number Xvfb writes once it accepts clients.
std::string ReadLine(int fd, int timeoutMs)
{
    std::string line;
    pollfd wait{fd, POLLIN, 0};
    while (::poll(&wait, 1, timeoutMs) > 0) {
        char c = 0;
        if (::read(fd, &c, 1) != 1 || c == '\n')
            break;
        line += c;
    }
    return line;
}

std::string FileText(const std::string &path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// What follows marker on its line of Weston's log, once the log holds it;
// nothing when Weston ends or the time runs out first.
std::optional<std::string> WaitForLogLine(const std::string &log, const std::string &marker,
                                          pid_t &weston)
{
    for (int waited = 0; waited < StartTimeoutMs; waited += 50) {
        const std::string text = FileText(log);
        const size_t at = text.find(marker);
        if (at != std::string::npos) {
            const size_t from = at + marker.size();
            const size_t end = text.find('\n', from);
            if (end != std::string::npos)
                return text.substr(from, end - from);
        }
        if (HasEnded(weston))
            return std::nullopt;
        ::usleep(50 * 1000);
    }
    return std::nullopt;
}

// Weston starts XWayland and its X window manager when the first X client
// connects: one connection that sends nothing sets them going.
void WakeXWayland(const std::string &display)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = "/tmp/.X11-unix/X" + display.substr(1);
    path.copy(address.sun_path, sizeof(address.sun_path) - 1);
    ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address));
    ::close(fd);
}

} // namespace

FramingDisplay::FramingDisplay(Kind kind)
{
    // The tests ask the X server where a window is and whether it is managed.
    if (!HasProgram("xprop") || !HasProgram("xwininfo")) {
        m_missing = "needs xprop and xwininfo (x11-utils; scripts/setup.sh installs it)";
        return;
    }
    if (kind == Kind::X11)
        startX11();
    else
        startWayland();
}

FramingDisplay::~FramingDisplay()
{
    Stop(m_manager);
    Stop(m_server);
    if (!m_runtimeFolder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_runtimeFolder, ignored);
    }
}

void FramingDisplay::startX11()
{
    if (!HasProgram("Xvfb") || !HasProgram("openbox")) {
        m_missing = "needs Xvfb and Openbox (scripts/setup.sh installs them)";
        return;
    }
    int ready[2];
    if (::pipe(ready) != 0)
        return;
    m_server = Spawn({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", "1024x768x24",
                      "-nolisten", "tcp"},
                     ready[0]);
    ::close(ready[1]);
    const std::string number = ReadLine(ready[0], 10000);
    ::close(ready[0]);
    if (number.empty()) {
        m_missing = "Xvfb did not start";
        return;
    }
    ::setenv("DISPLAY", (':' + number).c_str(), 1);
    m_manager = Spawn({"openbox", "--sm-disable"}, -1);
    // A window mapped while the manager is still starting is taken over
    // (unmapped and mapped again) under the test's feet: wait until it has
    // announced itself on the root window.
    if (!WaitForManager(StartTimeoutMs)) {
        Stop(m_manager);
        m_missing = "Openbox did not start";
        return;
    }
    m_missing.clear();
}

void FramingDisplay::startWayland()
{
    if (!HasProgram("weston") || !HasProgram("Xwayland")) {
        m_missing = "needs weston and Xwayland (scripts/setup.sh installs them)";
        return;
    }
    // The compositor's socket lies in a runtime folder of its own, private to this user.
    std::string folder = (std::filesystem::temp_directory_path() / "quenor-weston-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        m_missing = "no folder for Weston's socket";
        return;
    }
    m_runtimeFolder = folder;
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    const std::string log = folder + "/weston.log";
    const std::string socket = "quenor-wayland";
    // Headless, software rendering, with XWayland; no screen lock while the test runs.
    m_server = Spawn({"weston", "--backend=headless-backend.so", "--use-pixman", "--xwayland",
                      "--no-config", "--idle-time=0", "--width=1024", "--height=768",
                      "--socket=" + socket, "--log=" + log},
                     -1);
    const std::string display =
        WaitForLogLine(log, "xserver listening on display ", m_server).value_or(std::string());
    if (display.empty()) {
        m_missing = "Weston with XWayland did not start (see " + log + ')';
        m_runtimeFolder.clear(); // the log stays for the reader
        Stop(m_server);
        return;
    }
    ::setenv("WAYLAND_DISPLAY", socket.c_str(), 1);
    ::setenv("XDG_SESSION_TYPE", "wayland", 1);
    ::setenv("DISPLAY", display.c_str(), 1);
    WakeXWayland(display);
    if (!WaitForLogLine(log, "created wm", m_server)) {
        m_missing = "Weston's X window manager did not start (see " + log + ')';
        m_runtimeFolder.clear();
        Stop(m_server);
        return;
    }
    m_missing.clear();
}
