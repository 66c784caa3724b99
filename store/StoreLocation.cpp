#include "StoreLocation.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

bool FolderWritable(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".quenor-probe-XXXXXX")));
    return probe.open();
}

QString UserStoreFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString StoreFolder(const QString &appFolder, const QString &userFolder,
                    const std::function<bool(const QString &)> &isWritable)
{
    return isWritable(appFolder) ? appFolder : userFolder;
}
