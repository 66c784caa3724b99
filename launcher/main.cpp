#include "launcher/FrmLanzo.h"

#include <QApplication>

// Lanzo, the launcher of the installation disc: its window starts the disc's
// installer or just ends.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Lanzo"));
    FrmLanzo frmLanzo;
    frmLanzo.exec();
    return 0;
}
