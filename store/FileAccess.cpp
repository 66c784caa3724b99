#include "FileAccess.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_WIN
// Windows has no FIFOs on plain paths; a file that is not regular (a folder)
// is turned away by the check before the open.
bool OpenRegularFile(const QString &path, QFile &file)
{
    file.setFileName(path);
    return QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly);
}

bool SyncFolderOf(const QString &)
{
    // NTFS journals the rename itself; a folder cannot be flushed from here.
    return true;
}
#else
// Opens without blocking and checks the opened file itself, so that neither a
// FIFO (whose open waits for a writer) nor a file swapped in after a check is read.
bool OpenRegularFile(const QString &path, QFile &file)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool SyncFolderOf(const QString &path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}
#endif

} // namespace

namespace {

void Tell(QString *error, const QString &why)
{
    if (error)
        *error = why;
}

} // namespace

FileAccess::ReadResult FileAccess::read(const QString &path, QByteArray &data, QString *error) const
{
    const QFileInfo info(path);
    if (!info.exists())
        return ReadResult::Missing;
    QFile file;
    if (!OpenRegularFile(path, file)) {
        Tell(error, info.isFile() ? QStringLiteral("the file cannot be read")
                                  : QStringLiteral("it is not a regular file"));
        return ReadResult::Unreadable;
    }
    data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        Tell(error, file.errorString());
        return ReadResult::Unreadable;
    }
    return ReadResult::Read;
}

bool FileAccess::replace(const QString &path, const QByteArray &data, QString *error) const
{
    // Unbuffered: a buffered write fails only in the flush at commit, which
    // QSaveFile does not check, and a full disk would then leave a cut-off file
    // in place of the old one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        file.write(data) != data.size() || !file.commit()) {
        Tell(error, file.errorString());
        return false;
    }
    // The new file is complete once renamed; a failed flush of the folder
    // leaves it in place, only less certain to survive a power cut.
    syncFolder(path);
    return true;
}

bool FileAccess::syncFolder(const QString &path) const
{
    return SyncFolderOf(path);
}

const FileAccess &FileAccess::disk()
{
    static const FileAccess disk;
    return disk;
}
