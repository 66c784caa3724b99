/*
 * Chooses the Qt platform plugin from the environment and arguments before the application starts,
 * and sets the names the desktop uses for the program.
 */
#include "app/DesktopSession.h"

#include <QGuiApplication>

using namespace Qt::StringLiterals;

QByteArray PlatformForSession(const QProcessEnvironment &environment, const QStringList &arguments)
{
    // A platform already named by the user is kept, even on a Wayland session.
    if (!environment.value(u"QT_QPA_PLATFORM"_s).isEmpty())
        return {};
    // Qt reads "-platform name" and "--platform name" from the command line.
    for (const QString &argument : arguments) {
        if (argument == u"-platform" || argument == u"--platform")
            return {};
    }
    const bool wayland = environment.value(u"XDG_SESSION_TYPE"_s) == u"wayland" ||
                         !environment.value(u"WAYLAND_DISPLAY"_s).isEmpty();
    const bool xwayland = !environment.value(u"DISPLAY"_s).isEmpty();
    // Example: XDG_SESSION_TYPE wayland with DISPLAY set gives xcb; a Wayland session without
    // DISPLAY, or an X11 one, gives empty.
    return wayland && xwayland ? "xcb"_ba : QByteArray();
}

void ChoosePlatform(int argc, char **argv)
{
    QStringList arguments;
    // argv[0], the program's own path, is skipped.
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const QByteArray platform =
        PlatformForSession(QProcessEnvironment::systemEnvironment(), arguments);
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

void NameApplication()
{
    QCoreApplication::setApplicationName(u"Quenor"_s);
    // Lets the desktop match the windows to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(u"org.quenor.Quenor"_s);
}
