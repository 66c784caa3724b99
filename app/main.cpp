/*
 * Starts the desktop program: chooses the platform, names the application and sets its icon, then
 * gives QuenorApp the Qt dialogs and a store folder, starts it and runs the event loop.
 */
#include "app/DesktopSession.h"
#include "app/QuenorApp.h"
#include "store/StoreLocation.h"
#include "ui/QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

int main(int argc, char *argv[])
{
    // Before the application: it loads the platform plugin at once.
    ChoosePlatform(argc, argv);
    QApplication app(argc, argv);
    NameApplication();
    QIcon icon;
    // Every file in the icons resource folder is added to one icon, so Qt can pick among them by
    // size.
    for (const QFileInfo &file : QDir(QStringLiteral(":/icons")).entryInfoList())
        icon.addFile(file.filePath());
    QApplication::setWindowIcon(icon);

    QtDialogs dialogs;
    QuenorApp quenor(dialogs,
                     StoreFolder(QCoreApplication::applicationDirPath(), UserStoreFolder()));
    quenor.start();
    return QApplication::exec();
}
