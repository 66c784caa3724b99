/*
 * Picks the per-user settings store: on Windows a registry key opened natively, moved under
 * QStandardPaths' test mode; elsewhere QSettings' own store for organisation and application
 * Quenor.
 */
#include "AppSettings.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace AppSettings {

QString RegistryKey()
{
    if (QStandardPaths::isTestModeEnabled())
        return QStringLiteral(
                   "HKEY_CURRENT_USER\\Software\\qttest\\VB and VBA Program Settings\\") +
               QCoreApplication::applicationName();
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Quenor");
}

#ifdef Q_OS_WIN
QSettings Open()
{
    // NativeFormat with a full registry path as the name makes QSettings read and write that key
    // itself.
    return QSettings(RegistryKey(), QSettings::NativeFormat);
}
#else
QSettings Open()
{
    return QSettings(QStringLiteral("Quenor"), QStringLiteral("Quenor"));
}
#endif

} // namespace AppSettings
