#pragma once

#include <QDir>
#include <QTemporaryDir>

// A folder of its own for the files a harness writes, in memory where the
// system has one (/dev/shm), so that a million inputs do not wear a disk.
inline const QTemporaryDir &FuzzFolder()
{
    static const QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                          ? QStringLiteral("/dev/shm/quenor-fuzz-XXXXXX")
                                          : QDir::tempPath() +
                                                QStringLiteral("/quenor-fuzz-XXXXXX"));
    return folder;
}
