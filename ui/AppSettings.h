#pragma once

#include <QSettings>
#include <QString>

// The per-user settings store: application "Quenor", keys in the group
// "Settings" (and the serial port paths in "Ports", the records option in
// "Records"). Key names live here only.
namespace AppSettings {

inline constexpr auto CommPort = "Settings/CommPort";
inline constexpr auto MainTop = "Settings/MainTop";
inline constexpr auto MainLeft = "Settings/MainLeft";
inline constexpr auto LogoPicture = "Settings/LogoPicture";
inline constexpr auto Comment = "Settings/Comment";
// "true" when printed programs carry their digest, page numbers and a signature block.
inline constexpr auto FitToFile = "Records/FitToFile";

// "Ports/COMn": the device path of port n, where a port is not to be found
// under its own name.
inline QString PortKey(int port)
{
    return QStringLiteral("Ports/COM%1").arg(port);
}

// The settings store of the current user. On Windows it is the registry key
// HKEY_CURRENT_USER\Software\VB and VBA Program Settings\Quenor, where the
// settings of Windows programs stored by that convention are found, with the
// values written as strings; elsewhere QSettings' own store for organisation
// and application "Quenor". Under QStandardPaths' test mode, which moves
// QSettings' own files to a test folder, the registry key moves too (see
// RegistryKey()), so that tests never touch the user's settings.
QSettings Open();

// The registry key Open() uses on Windows: the one above, or in test mode
// HKEY_CURRENT_USER\Software\qttest\VB and VBA Program Settings\ followed by
// the name of the test program, so that test programs run side by side keep
// apart.
QString RegistryKey();

} // namespace AppSettings
