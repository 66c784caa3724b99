#pragma once

#include <QByteArray>
#include <QString>

// The disk operations of the INI engine: reading a whole file and replacing it
// atomically. They sit behind this small class so that tests can make a read
// fail where the file system would not (the tests run as root) and watch the
// order of the steps of a save.
class FileAccess
{
public:
    enum class ReadResult {
        Missing,    // no file of that name
        Unreadable, // it exists but could not be read, or is no regular file
        Read,
    };

    virtual ~FileAccess() = default;

    // Reads the whole file into data. Anything but a regular file (a folder, a
    // FIFO, a device) is unreadable, and is never opened, so that a FIFO
    // cannot make the program wait. error (when given) tells why a file is
    // unreadable.
    virtual ReadResult read(const QString &path, QByteArray &data, QString *error = nullptr) const;

    // Writes data beside the file and renames it over the file, so that the
    // file is always either the old or the new one; then makes the rename
    // itself durable (syncFolder). False when the file could not be written;
    // error (when given) then tells why.
    virtual bool replace(const QString &path, const QByteArray &data,
                         QString *error = nullptr) const;

    // Flushes the folder holding path to the disk, so that a rename in it
    // survives a power cut. True where the platform has nothing to flush.
    virtual bool syncFolder(const QString &path) const;

    // The real file system.
    static const FileAccess &disk();
};
