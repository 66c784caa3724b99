#pragma once

#include <QString>

#include <functional>

// Where Quenor.ini lives. A program in a folder its user may write to (a
// portable copy, the demo profile) keeps the file beside its executable. An
// installed program's folder (/usr/bin, Program Files) is not the user's to
// write: there the file is the user's own, in the per-user data folder, which
// the first save creates. A program installed under /usr uses that folder
// always, root included: the package manager owns /usr, and a file left there
// would outlive the package.

// Whether a file can be created in folder: the folder exists and a probe file
// can be made in it and removed again. Unlike the permission bits, the probe
// also answers for access lists and read-only file systems.
bool FolderWritable(const QString &folder);

// The per-user data folder of the application (QStandardPaths::AppDataLocation).
QString UserStoreFolder();

// Whether folder lies under /usr, where the system's packages install programs.
bool InstalledUnderUsr(const QString &folder);

// userFolder for a program installed under /usr; otherwise appFolder when
// isWritable says it is, else userFolder. A folder under /usr is not probed.
QString StoreFolder(const QString &appFolder, const QString &userFolder,
                    const std::function<bool(const QString &)> &isWritable = FolderWritable);
