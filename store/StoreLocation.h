#pragma once

#include <QString>

#include <functional>

// Where Quenor.ini lives. A program in a folder its user may write to (a
// portable copy, the demo profile) keeps the file beside its executable. An
// installed program's folder (/usr/bin, Program Files) is not the user's to
// write: there the file is the user's own, in the per-user data folder, which
// the first save creates.

// Whether a file can be created in folder: the folder exists and a probe file
// can be made in it and removed again. Unlike the permission bits, the probe
// also answers for access lists and read-only file systems.
bool FolderWritable(const QString &folder);

// The per-user data folder of the application (QStandardPaths::AppDataLocation).
QString UserStoreFolder();

// appFolder when isWritable says it is, otherwise userFolder.
QString StoreFolder(const QString &appFolder, const QString &userFolder,
                    const std::function<bool(const QString &)> &isWritable = FolderWritable);
