#include "app/QuenorApp.h"
#include "store/StoreLocation.h"
#include "ui/QtDialogs.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The per-user data folder is named after the application: ~/.local/share/Quenor,
    // %APPDATA%\Quenor.
    QCoreApplication::setApplicationName(QStringLiteral("Quenor"));

    QtDialogs dialogs;
    QuenorApp quenor(dialogs,
                     StoreFolder(QCoreApplication::applicationDirPath(), UserStoreFolder()));
    quenor.Start();
    return QApplication::exec();
}
