// Prints sample pages and draws the print dialog for the documentation:
//   quenor-print-samples <folder>
// writes programs.pdf (programs 1 to 3 of the sample store with a logo and a
// comment), programs-records.pdf (the same pages fit to file: digest, page
// numbers and a signature block), reagents.pdf (the reagent list),
// print-dialog.png and records-dialog.png. Run it under
// a real window system (for example xvfb-run) to see the dialog's fonts and
// style as a user does; pdftoppm turns the PDF files into pictures.
#include "AppFixture.h"
#include "ScriptedDialogs.h"
#include "print/FrmPrint.h"
#include "print/PrintJob.h"
#include "print/RecordsDialog.h"
#include "ui/AppSettings.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

// A made-up laboratory logo, wider than high.
QImage SampleLogo()
{
    QImage logo(480, 240, QImage::Format_RGB32);
    logo.fill(Qt::white);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 90, 140), 10));
    painter.setBrush(QColor(200, 230, 245));
    painter.drawEllipse(QRect(20, 20, 200, 200));
    painter.setFont(QFont(QStringLiteral("Arial"), 40, QFont::Bold));
    painter.drawText(QRect(240, 40, 230, 160), Qt::AlignVCenter | Qt::AlignLeft,
                     QStringLiteral("Histo\nLab"));
    return logo;
}

bool Print(const QString &file, const ReportOptions &options)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(18, 18, 18, 18), QPageLayout::Point));
    // A fixed moment, so that the pictures change only when the pages do.
    const ReportClock clock = [] {
        return QDateTime(QDate(2024, 5, 14), QTime(14, 30));
    };
    if (!PrintReport(printer, SampleStore(), options, clock))
        return false;
    std::printf("%s\n", qPrintable(file));
    return true;
}

// Shows dialog and saves a picture of it as file.
bool Shoot(QWidget &dialog, const QString &file)
{
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return false;
    QTest::qWait(50);
    if (!dialog.grab().save(file))
        return false;
    std::printf("%s\n", qPrintable(file));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: quenor-print-samples <folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir settingsFolder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());

    ReportOptions options;
    options.firstProgram = "1";
    options.lastProgram = "3";
    options.logo = true;
    options.logoPicture = SampleLogo();
    options.comment = QStringLiteral("Histology laboratory, room 2.14");
    if (!Print(out.filePath(QStringLiteral("programs.pdf")), options))
        return 1;
    ReportOptions fitToFile = options;
    fitToFile.fitToFile = true;
    if (!Print(out.filePath(QStringLiteral("programs-records.pdf")), fitToFile))
        return 1;
    options.programs = false;
    if (!Print(out.filePath(QStringLiteral("reagents.pdf")), options))
        return 1;

    // The dialog as a user opens it, with the sample logo loaded.
    const QString logoFile = settingsFolder.filePath(QStringLiteral("logo.png"));
    SampleLogo().save(logoFile);
    AppSettings::Open().setValue(AppSettings::LogoPicture, logoFile);
    AppSettings::Open().setValue(AppSettings::Comment, options.comment);
    ScriptedDialogs dialogs;
    QPrinter printer;
    FrmPrint dialog(dialogs, printer, 5, [](const ReportOptions &) { return true; });
    if (!Shoot(dialog, out.filePath(QStringLiteral("print-dialog.png"))))
        return 1;

    // The records dialog with the option turned on.
    AppSettings::Open().setValue(AppSettings::FitToFile, true);
    RecordsDialog recordsDialog(nullptr);
    return Shoot(recordsDialog, out.filePath(QStringLiteral("records-dialog.png"))) ? 0 : 1;
}
