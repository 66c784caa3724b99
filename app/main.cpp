#include "app/QuenorApp.h"
#include "store/StoreLocation.h"
#include "ui/QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The per-user data folder is named after the application: ~/.local/share/Quenor,
    // %APPDATA%\Quenor.
    QCoreApplication::setApplicationName(QStringLiteral("Quenor"));
    // Lets the desktop match the windows to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quenor.Quenor"));
    QIcon icon;
    for (const QFileInfo &file : QDir(QStringLiteral(":/icons")).entryInfoList())
        icon.addFile(file.filePath());
    QApplication::setWindowIcon(icon);

    QtDialogs dialogs;
    QuenorApp quenor(dialogs,
                     StoreFolder(QCoreApplication::applicationDirPath(), UserStoreFolder()));
    quenor.start();
    return QApplication::exec();
}
