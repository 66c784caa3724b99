/*
 * Chooses the folder that holds Quenor.ini.
 */
#include "StoreLocation.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

bool FolderWritable(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    // XXXXXX becomes a unique suffix. The probe file is removed when probe goes out of scope.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".quenor-probe-XXXXXX")));
    return probe.open();
}

QString UserStoreFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

bool InstalledUnderUsr(const QString &folder)
{
    const QString path = QDir::cleanPath(folder);
    return path == u"/usr" || path.startsWith(u"/usr/");
}

QString StoreFolder(const QString &appFolder, const QString &userFolder,
                    const std::function<bool(const QString &)> &isWritable)
{
    // The /usr test comes first and && short-circuits, so a folder under /usr is never probed.
    return !InstalledUnderUsr(appFolder) && isWritable(appFolder) ? appFolder : userFolder;
}
