/*
 * Builds the installer's full path from the working directory and starts it as a detached process
 * with no arguments.
 */
#include "launcher/InstallerStart.h"

#include <QDir>
#include <QProcess>

QString InstallerRelativePath()
{
#ifdef Q_OS_WIN
    return QStringLiteral("..\\Setup\\Setup.exe");
#else
    return QStringLiteral("../Setup/setup");
#endif
}

QString InstallerPath()
{
    const QString relative = QDir::fromNativeSeparators(InstallerRelativePath());
    // cleanPath folds the ".." away: with the working directory /disc/Lanzo, the result is
    // /disc/Setup/setup.
    return QDir::cleanPath(QDir::current().absoluteFilePath(relative));
}

bool StartDetached(const QString &program)
{
    return QProcess::startDetached(program, {});
}
