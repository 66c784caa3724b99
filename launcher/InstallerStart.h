#pragma once

#include <QString>

// Where Lanzo finds the disc's installer and how it starts it.

// The installer relative to the working directory: "..\Setup\Setup.exe" on
// Windows, "../Setup/setup" elsewhere.
QString InstallerRelativePath();

// The installer's full path: the relative path resolved against the current
// working directory, so the installer lies in a folder Setup beside it.
QString InstallerPath();

// Starts program as a process of its own, which goes on running after Lanzo
// has ended. False when it could not be started (missing, not a program).
bool StartDetached(const QString &program);
