// Measures printing and program files with a full store (99 EM programs of 24
// vials, 200 reagent names): drawing all 99 program pages on the recording
// canvas, the whole job into a PDF file (file size included), and the export
// and import of one program file. Prints the median and best of several runs.
// Run it with QT_QPA_PLATFORM=offscreen where there is no display.

#include "FullStore.h"
#include "files/ProgramFile.h"
#include "print/PrintJob.h"
#include "print/RecordingCanvas.h"
#include "store/ProgramStore.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

template<typename Run> void Report(const char *what, int rounds, Run run)
{
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!run()) {
            std::printf("%s: FAILED\n", what);
            return;
        }
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-40s median %9.2f ms   best %9.2f ms\n", what, ms[ms.size() / 2], ms.front());
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    ProgramStore store;
    FillStore(store);
    const auto now = [] {
        return QDateTime(QDate(2024, 5, 14), QTime(14, 30));
    };
    ReportOptions options;
    options.firstProgram = "1";
    options.lastProgram = "99";
    options.comment = QStringLiteral("Histology laboratory");

    Report("99 program pages, recording canvas", 20, [&] {
        RecordingCanvas canvas;
        return DrawReport(canvas, store, options, now) && canvas.pageCount() == 99;
    });

    const QString pdf = dir.filePath(QStringLiteral("all.pdf"));
    Report("99 program pages, PDF job", 5, [&] {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return PrintReport(printer, store, options, now);
    });
    std::printf("%-40s %lld bytes\n", "PDF of 99 pages", QFileInfo(pdf).size());

    const QString file = dir.filePath(QStringLiteral("program.txt"));
    Report("export of one program file", 50,
           [&] { return !WriteProgramFile(store, 42, file).has_value(); });
    Report("import of one program file", 50, [&] { return ReadProgramFile(file).has_value(); });
    return 0;
}
