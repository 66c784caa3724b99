#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>

// How Quenor meets the desktop session it starts in.

// The Qt platform plugin Quenor asks for in this session, or an empty text to
// leave the choice to Qt. A native Wayland client cannot place its windows: the
// saved position of the main window and the centring of the other windows
// would be lost. So on a Wayland session that runs XWayland (DISPLAY set)
// Quenor runs as an X11 client ("xcb"), unless the user named a platform
// (QT_QPA_PLATFORM, or -platform among the arguments).
QByteArray PlatformForSession(const QProcessEnvironment &environment, const QStringList &arguments);

// Sets QT_QPA_PLATFORM to the plugin above, when there is one. Runs before the
// QApplication is created, which loads the plugin.
void ChoosePlatform(int argc, char **argv);

// The names the desktop knows the program by: the application name, which
// names the per-user folders (~/.local/share/Quenor, %APPDATA%\Quenor) and
// the class of the windows on X11 (WM_CLASS, the desktop entry's
// StartupWMClass), and the desktop entry's name. Runs before the first window.
void NameApplication();
