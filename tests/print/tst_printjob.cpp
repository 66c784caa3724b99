/*
 * Checks the print path end to end and the print commands around it. The PDF tests run PrintReport
 * or PrintPages through a QPrinter that writes a PDF into a per-test temporary folder. They read
 * the words back with their boxes in points and compare them with layout positions given in twips
 * (a twentieth of a point), with recorded word tables or with program digests. The command tests
 * drive PrintCommands through the modal FrmPrint dialog. A zero-delay timer acts on the dialog
 * from inside its modal loop, ScriptedDialogs records the messages and answers printer setup and
 * preview, and the HistoryLog file is read back for the recorded job.
 */
#include "AppFixture.h"
#include "MainWindowFixture.h"
#include "PdfWords.h"
#include "ReportSamples.h"
#include "ScriptedDialogs.h"
#include "history/HistoryCheck.h"
#include "history/HistoryContent.h"
#include "history/HistoryLog.h"
#include "print/FrmPrint.h"
#include "print/PrintCommands.h"
#include "print/PrintJob.h"
#include "print/PrinterCanvas.h"
#include "print/RecordingCanvas.h"
#include "ui/AppSettings.h"
#include "ui/CurrentProgramView.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QLineF>
#include <QPageLayout>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The printable area starts 18 points (360 twips) from the paper's corner.
constexpr double MarginPoints = 18;
// 5 twips, in points.
constexpr double Tolerance = 0.25;
// A word that did not move: its box within a fiftieth of a point.
constexpr double SameSpot = 0.02;

// Points the printer at a PDF file with the paper asked for and equal margins of MarginPoints on
// each side. The printable area's corner therefore lies MarginPoints from the paper's corner, and
// a layout position of x twips is expected at MarginPoints + x / 20 points; for example, 1200
// twips lands at 18 + 60 = 78 points.
void PrintToPdf(QPrinter &printer, const QString &file, QPageSize::PageSizeId paper = QPageSize::A4)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageLayout(QPageLayout(
        QPageSize(paper), QPageLayout::Portrait,
        QMarginsF(MarginPoints, MarginPoints, MarginPoints, MarginPoints), QPageLayout::Point));
}

// Fixes the comment that the three-argument Programs receives, so the comment row of the page
// prints "Histology", which the program-page table looks for at (0, 450).
ReportOptions Programs(const QByteArray &first, const QByteArray &last)
{
    return Programs(first, last, u"Histology lab"_s);
}

// A main window stand-in for the print commands.
class ProgramView final : public CurrentProgramView
{
public:
    // Starts at 5: the dialog is expected to load this number into txtProgramID0, and the
    // no-printer test reads "5" back from it.
    int current = 5;
    int CurrentProgramNumber() const override { return current; }
    // Does nothing, because no test here checks what the main window shows.
    void showCurrentProgram() override {}
};

// The print commands over the sample store on program 1, with the fixed
// clock, recording their jobs in a history in folder.
struct RecordingCommands
{
    // The members are built in declaration order (dialogs, view, store, history, commands), so
    // store exists before history and commands take references to it; moving store below them
    // would hand those two an unbuilt object.
    explicit RecordingCommands(const QString &folder)
        : store(StoreIn(folder))
        , history(store)
        , commands(store, dialogs, view, history, nullptr)
    {
        // The dialog then opens on program 1, and the tests that type 2 into txtProgramID1 print
        // the range 1 to 2.
        view.current = 1;
        // With a fixed clock the footer's date and time, and the pages compared against them, do
        // not depend on when the test runs.
        commands.setClock(FixedNow);
    }

    // Copies the sample store and sets its AppPath to the given folder with a trailing slash, so
    // the history this fixture keeps is written under the test's temporary folder.
    static ProgramStore StoreIn(const QString &folder)
    {
        ProgramStore store = SampleStore();
        store.AppPath = folder + u'/';
        return store;
    }

    ScriptedDialogs dialogs;
    ProgramView view;
    ProgramStore store;
    HistoryLog history;
    PrintCommands commands;
};

// Acts on the print dialog once it is shown modally; act must close it.
void WhenDialogShown(const std::function<void(FrmPrint &)> &act)
{
    // A zero-delay timer fires only once the event loop runs, which here is the modal loop that
    // print() or printPreview() enters. The callback then finds the visible FrmPrint among the
    // top-level windows and runs act on it. If act leaves the dialog open, the modal loop never
    // returns.
    QTimer::singleShot(0, [act] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<FrmPrint *>(window);
            if (dialog && dialog->isVisible()) {
                act(*dialog);
                return;
            }
        }
        // Aborts the whole run when no visible print dialog exists at that moment, rather than
        // letting the test go on against a dialog that never appeared.
        qFatal("the print dialog is not shown");
    });
}

// Looks a control up by object name and aborts the run if it is missing, so a renamed control
// shows up as a named failure and not as a null pointer dereference.
template<typename T = QWidget> T *Control(FrmPrint &dialog, const char *name)
{
    T *found = dialog.findChild<T *>(QLatin1StringView(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

void Click(FrmPrint &dialog, const char *button)
{
    // Clicks with QTest's default position, the control's centre.
    QTest::mouseClick(Control(dialog, button), Qt::LeftButton);
}

} // namespace

// The print job end to end: the real QPainter job into PDF files, read back
// with pdftotext, and the menu commands with their failure handling.
class TestPrintJob : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void pdf_programPage_elementsWhereTheLayoutPutsThem_data();
    void pdf_programPage_elementsWhereTheLayoutPutsThem();
    void pdf_reagentList_andRunOfPrograms();
    void pdf_recordsOff_everyWordWhereItWas_data();
    void pdf_recordsOff_everyWordWhereItWas();
    void pdf_fitToFile_digestPageNumbersAndSignatureBlock_data();
    void pdf_fitToFile_digestPageNumbersAndSignatureBlock();
    void job_noPrinter_fails();
    void job_reportCannotBeDrawn_nothingReachesThePrinter();
    void job_abortedDocument_leavesNoFile();

    void print_noPrinter_messageAndDialogKeptAsLeft();
    void print_setupToPdf_printsAndUnloads();
    void print_recordedInTheHistory_data();
    void print_recordedInTheHistory();
    void preview_showsThePagesAsTheyPrint();
    void preview_reportCannotBeDrawn_messageAndNoPreview();
    void mainWindow_menusOpenTheDialogOnTheCurrentProgram();
    void commands_fitToFile_settingReadForEachJob_data();
    void commands_fitToFile_settingReadForEachJob();

private:
    // Every file a test writes goes into the temporary folder that init makes afresh for each
    // test.
    QString file(const QString &name) const { return m_dir->filePath(name); }

    // Replaced in init, which deletes the previous test's folder and files along with the old
    // object.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestPrintJob::initTestCase()
{
    // Test mode sends QStandardPaths, and so the settings, to a test location and not the user's
    // own. The German locale gives the short date "14.03.24" and the time "09:05" that the tests
    // expect from FixedNow.
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void TestPrintJob::init()
{
    // Clears stored settings such as Comment and FitToFile, so each test starts from a first use.
    AppSettings::Open().clear();
    m_dir = std::make_unique<QTemporaryDir>();
}

// Each row names a word, the twip position of its top-left corner within the printable area, and
// optionally the word that must follow it on the same line. For example, the title at (1200, 1875)
// twips is expected at (78, 111.75) points.
void TestPrintJob::pdf_programPage_elementsWhereTheLayoutPutsThem_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QPoint>("twips"); // where the text's top-left corner belongs
    QTest::addColumn<QString>("next"); // the word after it on its line, where it matters
    QTest::newRow("title") << u"Decalcify"_s << QPoint(1200, 1875) << QString();
    QTest::newRow("Program 05") << u"Program"_s << QPoint(1500, 2550) << u"05"_s;
    QTest::newRow("duration") << u"Duration:"_s << QPoint(450, 3600) << QString();
    QTest::newRow("type") << u"Program"_s << QPoint(4200, 3600) << QString();
    QTest::newRow("heading") << u"Pause/Cont."_s << QPoint(8775, 4350) << QString();
    QTest::newRow("vial row") << u"Vial"_s << QPoint(1050, 4800) << u"01:"_s;
    QTest::newRow("row time") << u"12:00"_s << QPoint(5925, 4800) << QString();
    QTest::newRow("row pause") << u"Pause"_s << QPoint(9075, 4800) << QString();
    QTest::newRow("comment") << u"Histology"_s << QPoint(0, 450) << QString();
    QTest::newRow("date") << u"14.03.24"_s << QPoint(750, 15000) << QString();
    QTest::newRow("time") << u"09:05"_s << QPoint(9000, 15000) << QString();
}

void TestPrintJob::pdf_programPage_elementsWhereTheLayoutPutsThem()
{
    QFETCH(QString, word);
    QFETCH(QPoint, twips);
    QFETCH(QString, next);
    QPrinter printer(QPrinter::HighResolution);
    const QString pdf = file(u"program5.pdf"_s);
    PrintToPdf(printer, pdf);
    // Prints program 5 alone to one page; the PDF is read back only if the word reader is
    // available.
    QVERIFY(PrintReport(printer, SampleStore(), Programs("5", "5"), FixedNow));

    SKIP_UNLESS_PDF_WORDS_READABLE();
    const QList<PdfWord> words = ReadPdfWords(pdf);
    QVERIFY(!words.isEmpty());
    QCOMPARE(words.last().page, 1);
    // Converts twips to points and adds the margin; (450, 3600) becomes (40.5, 198).
    const QPointF expected(MarginPoints + twips.x() / 20.0, MarginPoints + twips.y() / 20.0);
    // "Program" appears twice on the page, in "Program 05" and in "Program Type", so the instance
    // nearest the expected corner is taken rather than the first one.
    const PdfWord found = NearestWord(words, word, expected);
    // An empty text means the word was not found anywhere on the page.
    QVERIFY2(!found.text.isEmpty(), qPrintable(word));
    // pdftotext boxes a word from its origin and its font's ascent, which is
    // the corner the layout places: it must be there within 5 twips.
    const QString where = u"%1 at (%2, %3), expected (%4, %5)"_s.arg(word)
                              .arg(found.box.left())
                              .arg(found.box.top())
                              .arg(expected.x())
                              .arg(expected.y());
    QVERIFY2(qAbs(found.box.left() - expected.x()) < Tolerance, qPrintable(where));
    QVERIFY2(qAbs(found.box.top() - expected.y()) < Tolerance, qPrintable(where));
    // The second word of the line picked out, for example "05" after "Program", tells the two
    // "Program" rows apart.
    if (!next.isEmpty())
        QCOMPARE(LineFrom(words, found).section(u' ', 1, 1), next);
}

void TestPrintJob::pdf_reagentList_andRunOfPrograms()
{
    QPrinter printer(QPrinter::HighResolution);
    const QString pdf = file(u"run.pdf"_s);
    PrintToPdf(printer, pdf);
    // Programs 1 to 3 give one page each; the words checked are picked from particular pages.
    QVERIFY(PrintReport(printer, SampleStore(), Programs("1", "3"), FixedNow));
    SKIP_UNLESS_PDF_WORDS_READABLE();
    const QList<PdfWord> run = ReadPdfWords(pdf);
    // The last word's page is the page count, because words come in page order.
    QCOMPARE(run.last().page, 3);
    QCOMPARE(FindWord(run, u"01"_s, 1).text, u"01"_s);
    QCOMPARE(FindWord(run, u"Overnight"_s, 1).text, u"Overnight"_s);
    QCOMPARE(FindWord(run, u"Biopsy"_s, 2).text, u"Biopsy"_s);
    QCOMPARE(FindWord(run, u"03"_s, 3).text, u"03"_s);

    // Default options, with programs turned off, print the reagent list. This second job writes to
    // the same printer and file, replacing the first PDF.
    ReportOptions options;
    options.programs = false;
    QVERIFY(PrintReport(printer, SampleStore(), options, FixedNow));
    SKIP_UNLESS_PDF_WORDS_READABLE();
    const QList<PdfWord> list = ReadPdfWords(pdf);
    QCOMPARE(list.last().page, 1);
    const PdfWord title = FindWord(list, u"Reagent"_s);
    // "List" sharing the top of "Reagent" shows the title printed on one line.
    QCOMPARE(FindWord(list, u"List"_s).box.top(), title.box.top());
    QVERIFY(qAbs(title.box.left() - (MarginPoints + 1200 / 20.0)) < Tolerance);
    // Reagent 26 heads the second of two columns, at x 5940 and y 4245.
    const PdfWord second = FindWord(list, u"026:"_s);
    // 5940 twips gives 18 + 297 = 315 points, and 4245 twips gives 18 + 212.25 = 230.25 points.
    QVERIFY(qAbs(second.box.left() - (MarginPoints + 5940 / 20.0)) < Tolerance);
    QVERIFY(qAbs(second.box.top() - (MarginPoints + 4245 / 20.0)) < Tolerance);
}

void TestPrintJob::pdf_recordsOff_everyWordWhereItWas_data()
{
    QTest::addColumn<bool>("programs");
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::addColumn<QString>("table");
    // Letter uses the same table as A4: both have the same margins and positions are measured from
    // the top of the paper, so the words are expected at the same points.
    const QString runOfPrograms = QStringLiteral(QUENOR_PRINT_TEST_DATA "/programs-1-3.words");
    QTest::newRow("programs 1 to 3, A4") << true << QPageSize::A4 << runOfPrograms;
    // Positions count from the printable area's corner: the same words on Letter.
    QTest::newRow("programs 1 to 3, Letter") << true << QPageSize::Letter << runOfPrograms;
    QTest::newRow("reagent list, A4")
        << false << QPageSize::A4 << QStringLiteral(QUENOR_PRINT_TEST_DATA "/reagent-list.words");
}

void TestPrintJob::pdf_recordsOff_everyWordWhereItWas()
{
    QFETCH(bool, programs);
    QFETCH(QPageSize::PageSizeId, paper);
    QFETCH(QString, table);
    // The tables hold the words of these jobs as the pages were printed
    // before they could carry records; without that option nothing moves.
    ReportOptions options = Programs("1", "3");
    options.programs = programs;
    QPrinter printer(QPrinter::HighResolution);
    const QString pdf = file(u"plain.pdf"_s);
    PrintToPdf(printer, pdf, paper);
    QVERIFY(PrintReport(printer, SampleStore(), options, FixedNow));

    const QList<PdfWord> expected = ReadWordTable(table);
    SKIP_UNLESS_PDF_WORDS_READABLE();
    const QList<PdfWord> printed = ReadPdfWords(pdf);
    QVERIFY(!expected.isEmpty());
    // Compares the words pairwise up to the shorter list first, so the first word that moved is
    // reported before any difference in count.
    for (qsizetype i = 0; i < qMin(printed.size(), expected.size()); ++i) {
        const PdfWord &a = printed[i];
        const PdfWord &e = expected[i];
        // A word matches only if its page, text and all four box edges agree within SameSpot.
        const bool same = a.page == e.page && a.text == e.text &&
                          qAbs(a.box.left() - e.box.left()) < SameSpot &&
                          qAbs(a.box.top() - e.box.top()) < SameSpot &&
                          qAbs(a.box.right() - e.box.right()) < SameSpot &&
                          qAbs(a.box.bottom() - e.box.bottom()) < SameSpot;
        QVERIFY2(same,
                 qPrintable(u"word %1: %2, expected %3"_s.arg(i).arg(Describe(a), Describe(e))));
    }
    QCOMPARE(printed.size(), expected.size());
}

void TestPrintJob::pdf_fitToFile_digestPageNumbersAndSignatureBlock_data()
{
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::newRow("A4") << QPageSize::A4;
    QTest::newRow("Letter") << QPageSize::Letter; // the lower page of the two
}

void TestPrintJob::pdf_fitToFile_digestPageNumbersAndSignatureBlock()
{
    QFETCH(QPageSize::PageSizeId, paper);
    // Program 1 is EM with 24 rows, 2 LM with 12, 3 an unnamed EM.
    const ProgramStore store = SampleStore();
    // Program 2 of the sample store must be type 0, the 12-row kind, for the table bottoms chosen
    // below to fit it.
    QCOMPARE(store.Programs[2].Type, 0);
    ReportOptions options = Programs("1", "3");
    options.fitToFile = true;
    QPrinter printer(QPrinter::HighResolution);
    const QString pdf = file(u"records.pdf"_s);
    PrintToPdf(printer, pdf, paper);
    QVERIFY(PrintReport(printer, store, options, FixedNow));
    SKIP_UNLESS_PDF_WORDS_READABLE();
    const QList<PdfWord> words = ReadPdfWords(pdf);
    QCOMPARE(words.last().page, 3);

    // Twips inside the printable area to PDF points, as in PrintToPdf.
    const auto at = [](int x, int y) {
        return QPointF(MarginPoints + x / 20.0, MarginPoints + y / 20.0);
    };
    const QSizeF paperSize = QPageSize(paper).size(QPageSize::Point);
    // The printable area is the paper less the margin on each side.
    const QRectF printable(at(0, 0), paperSize - QSizeF(2 * MarginPoints, 2 * MarginPoints));
    for (int p = 1; p <= 3; ++p) {
        const PdfWord digest = FindWord(words, u"SHA-256:"_s, p);
        QCOMPARE(LineFrom(words, digest),
                 u"SHA-256: "_s + ShortDigest(ProgramDigest(store.Programs[p])));
        // The distance between the digest's corner and the expected corner must be under 5 twips.
        QVERIFY(QLineF(digest.box.topLeft(), at(1500, 3000)).length() < Tolerance);

        const PdfWord number = FindWord(words, u"Page"_s, p);
        QCOMPARE(LineFrom(words, number), u"Page %1 of 3"_s.arg(p));
        QVERIFY(QLineF(number.box.topLeft(), at(5100, 15000)).length() < Tolerance);
        // The page number must lie wholly on the paper, which matters on Letter, the lower of the
        // two pages.
        QVERIFY(QRectF(QPointF(0, 0), paperSize).contains(number.box));

        // The table ends just below its last row; every vial row lies in it.
        const int tableBottom = store.Programs[p].Type == 0 ? 8475 : 12075;
        const QRectF table(at(0, 4125), at(11250, tableBottom));
        QStringList block;
        for (const PdfWord &word : words) {
            if (word.page != p)
                continue;
            if (word.text == u"Vial"_s)
                QVERIFY2(table.contains(word.box), qPrintable(Describe(word)));
            // Words whose top is on the 13500-twip line form the signature block. They must lie
            // inside the printable area and clear of the table.
            if (qAbs(word.box.top() - at(0, 13500).y()) < Tolerance) {
                block.append(word.text);
                QVERIFY2(printable.contains(word.box), qPrintable(Describe(word)));
                QVERIFY2(!word.box.intersects(table), qPrintable(Describe(word)));
            }
        }
        QCOMPARE(block, (QStringList{u"Prepared"_s, u"by"_s, u"Reviewed"_s, u"by"_s, u"Date"_s}));
    }
}

void TestPrintJob::job_noPrinter_fails()
{
    QPrinter printer(QPrinter::HighResolution);
    // An empty output file name is what this test treats as having no printer; PrintReport must
    // then report failure.
    printer.setOutputFormat(QPrinter::PdfFormat); // what QPrinter is without any printer
    printer.setOutputFileName(QString());
    QVERIFY(!PrintReport(printer, SampleStore(), Programs("1", "1"), FixedNow));
}

void TestPrintJob::job_reportCannotBeDrawn_nothingReachesThePrinter()
{
    ProgramStore store = SampleStore();
    // Reagent 250 on vial 3 of program 2 cannot be drawn. The job must fail before the PDF file is
    // created.
    store.Programs[2].Vials[3].Reagent = 250;
    QPrinter printer(QPrinter::HighResolution);
    const QString pdf = file(u"never.pdf"_s);
    PrintToPdf(printer, pdf);
    QVERIFY(!PrintReport(printer, store, Programs("1", "3"), FixedNow));
    QVERIFY(!QFile::exists(pdf));
}

void TestPrintJob::job_abortedDocument_leavesNoFile()
{
    QPrinter printer(QPrinter::HighResolution);
    const QString pdf = file(u"half.pdf"_s);
    PrintToPdf(printer, pdf);
    // The printer takes page one, then refuses what page two holds: the
    // document begun is cancelled, not ended with one page.
    RecordingCanvas pages;
    pages.text({0, 0}, u"page one"_s, TextStyle{});
    pages.newPage();
    pages.picture(QImage(), QRectF(0, 0, 100, 100));

    QVERIFY(!PrintPages(printer, pages));

    QVERIFY(!QFile::exists(pdf));
}

void TestPrintJob::print_noPrinter_messageAndDialogKeptAsLeft()
{
    ScriptedDialogs dialogs;
    ProgramView view;
    const ProgramStore store = SampleStore();
    HistoryLog history(store);
    PrintCommands commands(store, dialogs, view, history, nullptr);
    // With an empty output file name, printing fails and the commands show their printer error
    // message.
    commands.printer().setOutputFormat(QPrinter::PdfFormat);
    commands.printer().setOutputFileName(QString());

    // Changes the last program and the comment, then prints. The print fails, so the dialog is
    // hidden but not unloaded.
    WhenDialogShown([](FrmPrint &dialog) {
        Control<QLineEdit>(dialog, "txtProgramID1")->setText(u"9"_s);
        Control<QPlainTextEdit>(dialog, "txtComment")->setPlainText(u"left like this"_s);
        Click(dialog, "cmdPrint");
    });
    commands.print();
    // The only message shown is the printer error; the fields of its record are checked one by
    // one.
    QCOMPARE(dialogs.shown().size(), 1);
    const ScriptedDialogs::Shown &error = dialogs.last();
    QCOMPARE(error.title, u"Printer Error."_s);
    QCOMPARE(error.text, u"Unknown Printer Error."_s);
    QCOMPARE(error.icon, Dialogs::Icon::Exclamation);
    QCOMPARE(error.buttons, Dialogs::Buttons::Ok);
    QVERIFY(commands.dialog());
    QVERIFY(!commands.dialog()->isVisible());
    // The comment typed in the dialog is stored in the settings even though the print failed.
    QCOMPARE(AppSettings::Open().value(AppSettings::Comment).toString(), u"left like this"_s);

    // Shown again as it was left: the load does not run again.
    view.current = 3;
    AppSettings::Open().setValue(AppSettings::Comment, u"changed meanwhile"_s);
    QString first, last, comment;
    WhenDialogShown([&](FrmPrint &dialog) {
        first = Control<QLineEdit>(dialog, "txtProgramID0")->text();
        last = Control<QLineEdit>(dialog, "txtProgramID1")->text();
        comment = Control<QPlainTextEdit>(dialog, "txtComment")->toPlainText();
        Click(dialog, "cmdCancel");
    });
    commands.print();
    QCOMPARE(first, u"5"_s);
    QCOMPARE(last, u"9"_s);
    QCOMPARE(comment, u"left like this"_s);
    QVERIFY(!commands.dialog()); // Cancel unloads it
}

void TestPrintJob::print_setupToPdf_printsAndUnloads()
{
    ScriptedDialogs dialogs;
    ProgramView view;
    const ProgramStore store = SampleStore();
    HistoryLog history(store);
    PrintCommands commands(store, dialogs, view, history, nullptr);
    commands.setClock(FixedNow);
    const QString pdf = file(u"chosen.pdf"_s);
    // When printer setup is asked for, the scripted answer is OK, and it points the printer at
    // chosen.pdf.
    dialogs.answerPrinterSetup(true, [&pdf](QPrinter &printer) { PrintToPdf(printer, pdf); });

    WhenDialogShown([](FrmPrint &dialog) {
        // Both clicks run in one callback: Setup, which the scripted dialogs answer, then Print,
        // which closes the dialog.
        Click(dialog, "cmdSetup");
        Click(dialog, "cmdPrint");
    });
    commands.print();
    QVERIFY(dialogs.scriptFinished());
    // The one dialog recorded is the printer setup; a successful print shows no message and
    // unloads the print dialog.
    QCOMPARE(dialogs.shown().size(), 1); // the printer dialog, no message
    QVERIFY(!commands.dialog());
    SKIP_UNLESS_PDF_WORDS_READABLE();
    const QList<PdfWord> words = ReadPdfWords(pdf);
    QCOMPARE(FindWord(words, u"Decalcify"_s).text, u"Decalcify"_s);
    QCOMPARE(FindWord(words, u"14.03.24"_s).text, u"14.03.24"_s);
}

void TestPrintJob::print_recordedInTheHistory_data()
{
    QTest::addColumn<bool>("programs");
    QTest::addColumn<bool>("printerThere");
    QTest::newRow("programs 1 to 2") << true << true;
    QTest::newRow("the reagent list") << false << true;
    // With no printer, the job must still be recorded, with the outcome Failed.
    QTest::newRow("no printer") << true << false;
}

void TestPrintJob::print_recordedInTheHistory()
{
    QFETCH(bool, programs);
    QFETCH(bool, printerThere);
    RecordingCommands f(m_dir->path());
    PrintCommands &commands = f.commands;
    // An empty file name stands for no printer, as in job_noPrinter_fails.
    PrintToPdf(commands.printer(), printerThere ? file(u"job.pdf"_s) : QString());

    WhenDialogShown([programs](FrmPrint &dialog) {
        Control<QLineEdit>(dialog, "txtProgramID1")->setText(u"2"_s);
        if (!programs)
            Click(dialog, "opt0");
        Click(dialog, "cmdPrint");
    });
    commands.print();
    // After a failed print the dialog stays loaded. Showing it again and cancelling unloads it,
    // and the history must still hold one record only, so the cancel adds none.
    if (!printerThere) {
        WhenDialogShown([](FrmPrint &dialog) { Click(dialog, "cmdCancel"); });
        commands.print();
    }

    HistoryContents recorded;
    QVERIFY(ReadHistory(f.history.path(), recorded));
    QCOMPARE(recorded.records.size(), 1);
    const HistoryRecord &job = recorded.records.first();
    QCOMPARE(job.operation, HistoryOperation::Print);
    QCOMPARE(job.kind, HistoryItemKind::Operation);
    QCOMPARE(job.outcome, printerThere ? HistoryOutcome::Done : HistoryOutcome::Failed);
    const QStringList items = ContentLines(job.content);
    // A program job records one line per program, the number zero-padded to two digits and then
    // its digest; the reagent list records one line per reagent, so index 6 is R007.
    if (programs) {
        QCOMPARE(items, (QStringList{u"Program01="_s + ProgramDigest(f.store.Programs[1]),
                                     u"Program02="_s + ProgramDigest(f.store.Programs[2])}));
    } else {
        QCOMPARE(items.size(), ReagentCount);
        QCOMPARE(items.at(6), u"R007="_s + NameDigest(f.store.Reagents[7]));
    }
}

void TestPrintJob::preview_showsThePagesAsTheyPrint()
{
    ScriptedDialogs dialogs;
    ProgramView view;
    view.current = 1;
    const ProgramStore store = SampleStore();
    HistoryLog history(store);
    PrintCommands commands(store, dialogs, view, history, nullptr);
    commands.setClock(FixedNow);
    const QString preview = file(u"preview.pdf"_s);
    // The preview is written through the commands' own printer, so preview.pdf holds the pages as
    // previewed.
    PrintToPdf(commands.printer(), preview);

    WhenDialogShown([](FrmPrint &dialog) {
        Control<QLineEdit>(dialog, "txtProgramID1")->setText(u"2"_s);
        Click(dialog, "cmdPrint");
    });
    // Programs 1 to 2 are previewed. The scripted preview is the one dialog shown, and a
    // successful preview unloads the print dialog.
    commands.printPreview();
    QCOMPARE(dialogs.shown().size(), 1);
    QCOMPARE(dialogs.last().kind, ScriptedDialogs::Kind::PrintPreview);
    QVERIFY(!commands.dialog());

    QPrinter printer(QPrinter::HighResolution);
    const QString printed = file(u"printed.pdf"_s);
    PrintToPdf(printer, printed);
    ReportOptions options = Programs("1", "2");
    options.comment.clear(); // as the dialog had it
    // The same job printed directly must match the preview word for word, with identical boxes.
    QVERIFY(PrintReport(printer, store, options, FixedNow));
    SKIP_UNLESS_PDF_WORDS_READABLE();
    const QList<PdfWord> previewWords = ReadPdfWords(preview);
    const QList<PdfWord> printedWords = ReadPdfWords(printed);
    QCOMPARE(previewWords.size(), printedWords.size());
    QCOMPARE(previewWords.last().page, 2);
    for (qsizetype i = 0; i < previewWords.size(); ++i) {
        QCOMPARE(previewWords[i].text, printedWords[i].text);
        QCOMPARE(previewWords[i].box, printedWords[i].box);
    }
}

void TestPrintJob::preview_reportCannotBeDrawn_messageAndNoPreview()
{
    ScriptedDialogs dialogs;
    ProgramView view;
    ProgramStore store = SampleStore();
    // The current program is 5, and a reagent of 0 on its vial 2 makes the report impossible to
    // draw.
    store.Programs[5].Vials[2].Reagent = 0;
    HistoryLog history(store);
    PrintCommands commands(store, dialogs, view, history, nullptr);
    WhenDialogShown([](FrmPrint &dialog) { Click(dialog, "cmdPrint"); });
    commands.printPreview();
    QCOMPARE(dialogs.shown().size(), 1);
    QCOMPARE(dialogs.last().text, u"Unknown Printer Error."_s);
    // Like a failed print, a failed preview shows the printer error and keeps the dialog loaded
    // but hidden.
    QVERIFY(commands.dialog()); // kept, hidden, as after a failed print
    QVERIFY(!commands.dialog()->isVisible());
}

void TestPrintJob::mainWindow_menusOpenTheDialogOnTheCurrentProgram()
{
    MainWindowFixture f;
    f.showProgram(5);
    // Both menu items must open the dialog with the range set to the shown program, as an
    // application-modal window with no parent, and Cancel must unload it.
    for (const char *item : {"mnPrint", "mnPrintPreview"}) {
        QString first, last;
        bool modal = false;
        WhenDialogShown([&](FrmPrint &dialog) {
            first = Control<QLineEdit>(dialog, "txtProgramID0")->text();
            last = Control<QLineEdit>(dialog, "txtProgramID1")->text();
            modal = dialog.isModal() && !dialog.parentWidget();
            Click(dialog, "cmdCancel");
        });
        f.find<QAction>(item)->trigger();
        QCOMPARE(first, u"5"_s);
        QCOMPARE(last, u"5"_s);
        QVERIFY(modal);
        QVERIFY(!f.window().printing().dialog());
    }
    // Cancelling from the menus shows no message.
    QCOMPARE(f.dialogs().shown().size(), 0);
}

void TestPrintJob::commands_fitToFile_settingReadForEachJob_data()
{
    QTest::addColumn<bool>("preview");
    QTest::newRow("print") << false;
    QTest::newRow("preview") << true;
}

void TestPrintJob::commands_fitToFile_settingReadForEachJob()
{
    QFETCH(bool, preview);
    RecordingCommands f(m_dir->path());
    PrintCommands &commands = f.commands;

    // Off until the user turns it on; the next job after that carries it.
    for (const bool on : {false, true}) {
        if (on)
            AppSettings::Open().setValue(AppSettings::FitToFile, true);
        const QString pdf = file(on ? u"on.pdf"_s : u"off.pdf"_s);
        PrintToPdf(commands.printer(), pdf);
        WhenDialogShown([](FrmPrint &dialog) {
            Control<QLineEdit>(dialog, "txtProgramID1")->setText(u"2"_s);
            Click(dialog, "cmdPrint");
        });
        if (preview)
            commands.printPreview();
        else
            commands.print();
        SKIP_UNLESS_PDF_WORDS_READABLE();
        const QList<PdfWord> words = ReadPdfWords(pdf);
        QCOMPARE(words.last().page, 2);
        for (int p = 1; p <= 2; ++p) {
            // "Prepared" from the signature block and "SHA-256:" are found exactly when the
            // setting is on.
            QCOMPARE(FindWord(words, u"Prepared"_s, p).text.isEmpty(), !on);
            const PdfWord digest = FindWord(words, u"SHA-256:"_s, p);
            QCOMPARE(digest.text.isEmpty(), !on);
            if (on)
                QCOMPARE(LineFrom(words, digest),
                         u"SHA-256: "_s + ShortDigest(ProgramDigest(f.store.Programs[p])));
        }
    }
    // Each preview shows one scripted preview dialog, so two in all; printing shows none.
    QCOMPARE(f.dialogs.shown().size(), preview ? 2 : 0);
    if (preview)
        return;

    // The digest printed is the one the history recorded for the job.
    HistoryContents recorded;
    QVERIFY(ReadHistory(f.history.path(), recorded));
    // One history record for each of the two prints; the last one is the job with the setting on.
    QCOMPARE(recorded.records.size(), 2);
    const QStringList items = ContentLines(recorded.records.last().content);
    QCOMPARE(items.size(), 2);
    SKIP_UNLESS_PDF_WORDS_READABLE();
    const QList<PdfWord> words = ReadPdfWords(file(u"on.pdf"_s));
    for (int p = 1; p <= 2; ++p) {
        const QString item = items[p - 1];
        // Each line is "Program0n=" followed by the full digest, and the page must print the short
        // form of that same digest.
        QVERIFY(item.startsWith(u"Program0%1="_s.arg(p)));
        QCOMPARE(LineFrom(words, FindWord(words, u"SHA-256:"_s, p)),
                 u"SHA-256: "_s + ShortDigest(item.section(u'=', 1)));
    }
}

QTEST_MAIN(TestPrintJob)
#include "tst_printjob.moc"
