/*
 * Checks the printed table at two levels. DrawTableReport runs on a RecordingCanvas, and the tests
 * read back the recorded text and line calls by page to check where each title, note, rule,
 * heading, cell and footer lands, in twips. TableColumnWidths is checked on its own and also
 * supplies the column edges the drawing must follow. A canvas that refuses new pages checks the
 * failure path. PrintCommands::printTable then prints into a PDF file, whose words are read back
 * and matched against the same twip positions converted to points.
 */
#include "PdfWords.h"
#include "ReportSamples.h"
#include "ScriptedDialogs.h"
#include "history/HistoryLog.h"
#include "print/PrintCommands.h"
#include "print/RecordingCanvas.h"
#include "print/TableReport.h"
#include "store/ProgramStore.h"
#include "ui/CurrentProgramView.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Call = RecordingCanvas::Call;

// These are twips on the printable page. PageRight is the x where every rule across the page ends,
// TableBottom is the y of the rule that closes the table, and Padding is the gap between a
// column's line and its text.
constexpr int PageRight = 11250;
constexpr int TableBottom = 14940;
constexpr int Padding = 90;

// A page of three columns under a title and two notes.
TableReport SmallTable()
{
    TableReport report;
    report.title = u"History"_s;
    report.notes = {u"Chain check: intact"_s, u"2 of 2 records"_s};
    // A width of 0 leaves the column to be fitted to its texts, while a nonzero width is kept as
    // given; here all three columns are fitted.
    report.columns = {{u"Time"_s, 0}, {u"Operation"_s, 0}, {u"Name"_s, 0}};
    report.rows = {{u"2025-03-14 10:26:53"_s, u"send"_s, u"Overnight"_s},
                   {u"2025-03-14 10:27:01"_s, u"read all"_s, u"Xylene"_s}};
    return report;
}

// rows rows of two columns: the row number and a name.
TableReport LongTable(int rows)
{
    TableReport report;
    report.title = u"Records"_s;
    // No. keeps its given 1200 twips, so its right-hand line lies at x 1200 on every page, which
    // the paging test checks.
    report.columns = {{u"No."_s, 1200}, {u"Name"_s, 0}};
    for (int r = 1; r <= rows; ++r)
        report.rows.append({QString::number(r), u"Name %1"_s.arg(r)});
    return report;
}

// Gathers the calls of one kind on one page, in the order they were recorded; pages count from 1.
QList<Call> CallsOf(const RecordingCanvas &canvas, Call::Kind kind, int page)
{
    QList<Call> calls;
    for (const Call &call : canvas.calls()) {
        if (call.kind == kind && call.page == page)
            calls.append(call);
    }
    return calls;
}

// The texts of page, by their text.
Call TextCall(const RecordingCanvas &canvas, const QString &text, int page = 1)
{
    // Returns the first text on the page that equals text exactly. When none does, it returns a
    // default Call, whose empty text the paging test uses to stop counting.
    for (const Call &call : CallsOf(canvas, Call::Kind::Text, page)) {
        if (call.text == text)
            return call;
    }
    return {};
}

bool HasLine(const RecordingCanvas &canvas, QPoint from, QPoint to, int page = 1)
{
    for (const Call &call : CallsOf(canvas, Call::Kind::Line, page)) {
        // Both ends must match in order, so a line recorded from right to left would not count.
        if (call.at == from && call.to == to)
            return true;
    }
    return false;
}

// The width of text in twips as the printed font sets it.
double TwipsWide(const QString &text, const TextStyle &style)
{
    // TextStyle's size is in points and a point is 20 twips, so setting the pixel size to the twip
    // count makes the metrics come out in twips.
    QFont font(u"Arial"_s);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(style.size * 20);
    font.setBold(style.bold);
    return QFontMetricsF(font).horizontalAdvance(text);
}

int Sum(const QList<int> &widths)
{
    int sum = 0;
    for (int width : widths)
        sum += width;
    return sum;
}

// A canvas whose printer refuses to start a second page.
class OnePageCanvas final : public ReportCanvas
{
public:
    // Drawing calls are dropped; only newPage matters to the test that uses this canvas.
    void text(QPoint, const QString &, const TextStyle &) override {}
    void line(QPoint, QPoint) override {}
    bool picture(const QImage &, const QRectF &) override { return true; }
    bool newPage() override { return false; }
};

class NoProgramView final : public CurrentProgramView
{
public:
    // Reports program 1 as current and shows nothing, so PrintCommands can be built without a
    // window.
    int CurrentProgramNumber() const override { return 1; }
    void showCurrentProgram() override {}
};

} // namespace

// The printed table: its page laid out on the recording canvas, its columns
// fitted and cut, its pages, and the print job into a PDF file.
class TestTableReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void drawTable_page_titleNotesRulesHeadingsRowsFooter();
    void columnWidths_givenKept_fittedShareTheRest();
    void columnWidths_tooWide_narrowKeepTheirsWidestCut();
    void columnWidths_givenWiderThanPage_scaledDown();
    void drawTable_longAndMultiLineTexts_cutWithinTheirColumns();
    void drawTable_manyRows_pagesNumberedWithHeadingsOnEach();
    void drawTable_noRows_onePageWithHeadings();
    void drawTable_newPageRefused_fails();

    void printTable_pdf_wordsInTheirColumns();
    void printTable_noPrinter_printerError();
};

void TestTableReport::initTestCase()
{
    // The footer's date and time are formatted in the default locale, so the expected footer texts
    // below hold only under this German locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void TestTableReport::drawTable_page_titleNotesRulesHeadingsRowsFooter()
{
    RecordingCanvas canvas;
    const TableReport report = SmallTable();
    // FixedNow supplies the moment the footer prints, which keeps the footer's texts the same on
    // every run.
    QVERIFY(DrawTableReport(canvas, report, FixedNow));
    QCOMPARE(canvas.pageCount(), 1);

    const Call title = TextCall(canvas, u"History"_s);
    // The title sits 300 twips down at the left edge, and the notes follow 240 apart, at 900 and
    // 1140.
    QCOMPARE(title.at, QPoint(0, 300));
    QCOMPARE(title.style, (TextStyle{18, true, true}));
    QCOMPARE(TextCall(canvas, u"Chain check: intact"_s).at, QPoint(0, 900));
    QCOMPARE(TextCall(canvas, u"2 of 2 records"_s).at, QPoint(0, 1140));

    // Two notes: the double rule below them at 1530 and 1605, the headings'
    // rule at 2025, the table closed at 14940 and the footer's rule at 15300.
    for (int y : {1530, 1605, 2025, TableBottom, 15300})
        QVERIFY2(HasLine(canvas, {0, y}, {PageRight, y}), qPrintable(QString::number(y)));

    // The column lines lie at the running sums of the widths: the first column's right edge, then
    // the first two widths together. They run from the lower line of the double rule, 1605, down
    // to the table's bottom.
    const QList<int> widths = TableColumnWidths(report);
    QCOMPARE(widths.size(), 3);
    const int second = widths[0];
    const int third = widths[0] + widths[1];
    QVERIFY(HasLine(canvas, {second, 1605}, {second, TableBottom}));
    QVERIFY(HasLine(canvas, {third, 1605}, {third, TableBottom}));
    // Seven lines in all: the five rules across the page and the two lines between the three
    // columns. The table's outer sides get no lines.
    QCOMPARE(CallsOf(canvas, Call::Kind::Line, 1).size(), 7);

    const Call heading = TextCall(canvas, u"Operation"_s);
    // Headings stand 120 below the double rule, at 1725, each Padding right of its column's line,
    // in bold size 10. Rows start 60 below the headings' rule, at 2085, and follow 255 apart, so
    // the second row is at 2340 in the default style.
    QCOMPARE(heading.at, QPoint(second + Padding, 1725));
    QCOMPARE(heading.style, (TextStyle{10, true}));
    QCOMPARE(TextCall(canvas, u"Time"_s).at, QPoint(Padding, 1725));
    QCOMPARE(TextCall(canvas, u"2025-03-14 10:26:53"_s).at, QPoint(Padding, 2085));
    QCOMPARE(TextCall(canvas, u"Overnight"_s).at, QPoint(third + Padding, 2085));
    const Call row2 = TextCall(canvas, u"read all"_s);
    QCOMPARE(row2.at, QPoint(second + Padding, 2340));
    QCOMPARE(row2.style, TextStyle{});

    // The footer texts sit 60 below the table's bottom: the date at x 750, the time at 9000, and
    // the page number centred between them.
    QCOMPARE(TextCall(canvas, u"14.03.24"_s).at, QPoint(750, 15000));
    QCOMPARE(TextCall(canvas, u"09:05"_s).at, QPoint(9000, 15000));
    const Call page = TextCall(canvas, u"Page 1 of 1"_s);
    QCOMPARE(page.at.y(), 15000);
    // The page number's centre is its left edge plus half its measured width, and it must lie
    // within 2 twips of half of PageRight, 5625.
    const double centre = page.at.x() + TwipsWide(page.text, {}) / 2;
    QVERIFY2(qAbs(centre - PageRight / 2.0) < 2, qPrintable(QString::number(centre)));
}

void TestTableReport::columnWidths_givenKept_fittedShareTheRest()
{
    TableReport report = SmallTable();
    report.columns[1].width = 2000;
    const QList<int> widths = TableColumnWidths(report);
    // The given 2000 is kept exactly, and the other two columns are fitted.
    QCOMPARE(widths[1], 2000);
    // The short texts leave room, shared evenly: the table spans the page.
    QVERIFY(Sum(widths) <= PageRight);
    // The shared widths are whole twips, so the sum may fall short of the page by under a twip per
    // fitted column; the lower bound allows for that.
    QVERIFY(Sum(widths) > PageRight - 2);
    const double time = TwipsWide(u"2025-03-14 10:26:53"_s, {}) + 2 * Padding;
    const double name = TwipsWide(u"Overnight"_s, {}) + 2 * Padding;
    QVERIFY(widths[0] >= time);
    // Each fitted column gets its text's width plus padding on both sides, and then the same extra
    // share, to within 2 twips.
    QVERIFY(qAbs((widths[0] - time) - (widths[2] - name)) < 2);
}

void TestTableReport::columnWidths_tooWide_narrowKeepTheirsWidestCut()
{
    TableReport report = SmallTable();
    report.columns.append({u"Outcome"_s, 0});
    report.columns.append({u"Reason"_s, 0});
    // Two very long cells, in Outcome and in Reason, make the needs of the five columns exceed the
    // page; the empty cell adds nothing to Outcome's need.
    report.rows[0].append(u"failed at byte 37: "_s + QString(300, u'x'));
    report.rows[1].append(QString());
    report.rows[1].append(QString(200, u'y'));
    const QList<int> widths = TableColumnWidths(report);
    QCOMPARE(widths.size(), 5);
    QVERIFY(Sum(widths) <= PageRight);
    // Up to a twip per column may be lost to the whole-twip widths.
    QVERIFY(Sum(widths) > PageRight - 5);
    // The three short columns as their texts need them; the two long ones
    // share what is left, one width each.
    QVERIFY(widths[0] >= TwipsWide(u"2025-03-14 10:26:53"_s, {}) + 2 * Padding);
    QVERIFY(widths[0] < TwipsWide(u"2025-03-14 10:26:53"_s, {}) + 2 * Padding + 2);
    // Operation's need is measured from its heading in bold size 10, and the column gets no more
    // than that.
    QVERIFY(widths[1] < TwipsWide(u"Operation"_s, {10, true}) + 2 * Padding + 2);
    QCOMPARE(widths[3], widths[4]);
    QVERIFY(widths[3] > widths[0]);
}

void TestTableReport::columnWidths_givenWiderThanPage_scaledDown()
{
    TableReport report;
    report.columns = {{u"A"_s, 9000}, {u"B"_s, 4500}, {u"C"_s, 0}};
    report.rows = {{u"a"_s, u"b"_s, u"c"_s}};
    const QList<int> widths = TableColumnWidths(report);
    // The given widths 9000 and 4500 sum to 13500, more than PageRight's 11250, so each is scaled
    // by 11250/13500. That turns 9000 into 7500 and 4500 into 3750, which together fill the page
    // and leave the fitted column C at 0.
    QCOMPARE(widths, (QList<int>{7500, 3750, 0}));
}

void TestTableReport::drawTable_longAndMultiLineTexts_cutWithinTheirColumns()
{
    TableReport report = SmallTable();
    report.columns[0].width = 1500; // too narrow for a time
    report.rows[0][2] = u"a name, "_s.repeated(200);
    // Carriage return, line feed and tab must not reach the canvas: the expected text below shows
    // CR LF turned into one space and the tab into another.
    report.rows[1][1] = u"no reply,\r\nthe port\twent away"_s;
    RecordingCanvas canvas;
    QVERIFY(DrawTableReport(canvas, report, FixedNow));
    const QList<int> widths = TableColumnWidths(report);
    QList<int> lefts = {0, widths[0], widths[0] + widths[1]};

    int cut = 0;
    for (const Call &call : CallsOf(canvas, Call::Kind::Text, 1)) {
        if (call.at.y() < 1725 || call.at.y() >= TableBottom)
            continue; // the title, the notes and the footer
        QVERIFY2(!call.text.contains(u'\n') && !call.text.contains(u'\r') &&
                     !call.text.contains(u'\t'),
                 qPrintable(call.text));
        // Finds the column by matching the text's x, less Padding, against the column lefts.
        // std::distance gives 3 when no left matches, which fails the next check.
        const auto column = std::distance(
            lefts.begin(), std::find(lefts.begin(), lefts.end(), call.at.x() - Padding));
        QVERIFY2(column < 3, qPrintable(call.text));
        // Every piece of text must fit between its column's paddings, measured in its own style.
        QVERIFY2(TwipsWide(call.text, call.style) <= widths[column] - 2 * Padding,
                 qPrintable(call.text));
        // A cut text ends in an ellipsis.
        if (call.text.endsWith(u'\u2026'))
            ++cut;
    }
    QCOMPARE(cut, 3); // the two times and the long name
    QCOMPARE(TextCall(canvas, u"no reply, the port went away"_s).at.y(), 2340);
}

void TestTableReport::drawTable_manyRows_pagesNumberedWithHeadingsOnEach()
{
    RecordingCanvas first;
    QVERIFY(DrawTableReport(first, LongTable(200), FixedNow));
    // Rows per page from the first page; then the table of 2 pages and one row.
    int perPage = 0;
    // Counts the row numbers 1, 2, … found on page 1 until one is missing. 200 rows spill past the
    // first page, so the count is the number of rows per page.
    while (!TextCall(first, QString::number(perPage + 1)).text.isEmpty())
        ++perPage;
    QVERIFY(perPage >= 40);

    RecordingCanvas canvas;
    // 2 × perPage + 1 rows fill two pages and leave a single row for a third.
    QVERIFY(DrawTableReport(canvas, LongTable(2 * perPage + 1), FixedNow));
    QCOMPARE(canvas.pageCount(), 3);
    for (int page = 1; page <= 3; ++page) {
        QCOMPARE(TextCall(canvas, u"Records"_s, page).at, QPoint(0, 300));
        QCOMPARE(TextCall(canvas, u"Name"_s, page).style, (TextStyle{10, true}));
        QCOMPARE(TextCall(canvas, u"Page %1 of 3"_s.arg(page), page).at.y(), 15000);
        QCOMPARE(TextCall(canvas, u"14.03.24"_s, page).at, QPoint(750, 15000));
        // The No. column's line sits at its given 1200 twips on every page. Without notes the
        // separators start at 1125, which is 480 higher than under SmallTable's two notes.
        QVERIFY(HasLine(canvas, {1200, 1125}, {1200, TableBottom}, page));
    }
    const Call top2 = TextCall(canvas, QString::number(perPage + 1), 2);
    const Call bottom1 = TextCall(canvas, QString::number(perPage), 1);
    // Rows on a new page restart at the same y as the first row of page 1.
    QCOMPARE(top2.at, TextCall(canvas, u"1"_s, 1).at);
    // The last row on page 1, plus one row height of 255, still fits above the table's bottom.
    QVERIFY(bottom1.at.y() + 255 <= TableBottom);
    QCOMPARE(TextCall(canvas, u"Name %1"_s.arg(2 * perPage + 1), 3).at.y(), top2.at.y());
    // The footer, the title, the headings and one row.
    QCOMPARE(CallsOf(canvas, Call::Kind::Text, 3).size(), 3 + 1 + 2 + 2);
}

void TestTableReport::drawTable_noRows_onePageWithHeadings()
{
    TableReport report = SmallTable();
    report.rows.clear();
    RecordingCanvas canvas;
    QVERIFY(DrawTableReport(canvas, report, FixedNow));
    QCOMPARE(canvas.pageCount(), 1);
    QCOMPARE(TextCall(canvas, u"Name"_s).at.y(), 1725);
    QCOMPARE(TextCall(canvas, u"Page 1 of 1"_s).at.y(), 15000);
    QCOMPARE(TableColumnWidths(report).size(), 3);
}

void TestTableReport::drawTable_newPageRefused_fails()
{
    OnePageCanvas canvas;
    // Ten rows fit on the first page, so no second page is asked for and the draw succeeds. A
    // hundred rows need a second page, which this canvas refuses, so DrawTableReport reports
    // failure.
    QVERIFY(DrawTableReport(canvas, LongTable(10), FixedNow));
    QVERIFY(!DrawTableReport(canvas, LongTable(100), FixedNow));
}

void TestTableReport::printTable_pdf_wordsInTheirColumns()
{
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    NoProgramView view;
    const ProgramStore store;
    HistoryLog history(store);
    PrintCommands commands(store, dialogs, view, history, nullptr);
    commands.setClock(FixedNow);
    const QString pdf = dir.filePath(u"table.pdf"_s);
    // Printing goes to a PDF file in the temporary folder rather than to a device.
    commands.printer().setOutputFormat(QPrinter::PdfFormat);
    commands.printer().setOutputFileName(pdf);
    // Where a point in twips lands on the PDF's page: from the corner of the
    // printable area, in points.
    const QPointF corner = commands.printer().pageLayout().paintRect(QPageLayout::Point).topLeft();
    const auto at = [corner](int x, int y) {
        return corner + QPointF(x / 20.0, y / 20.0);
    };

    TableReport report = LongTable(60);
    report.columns.append({u"Reason"_s, 0});
    // The first row gets a long Reason text made of many words, so its cut line shows up in the
    // PDF as many words in that column.
    report.rows[0].append(u"Overlong "_s.repeated(100));
    QVERIFY(commands.printTable(report));
    // A successful print shows no dialog.
    QCOMPARE(dialogs.shown().size(), 0);

    SKIP_UNLESS_PDF_WORDS_READABLE();
    const QList<PdfWord> words = ReadPdfWords(pdf);
    QVERIFY(!words.isEmpty());
    // Sixty rows need two pages, so the last word read is on page 2.
    QCOMPARE(words.last().page, 2);
    const PdfWord title = FindWord(words, u"Records"_s);
    // The title's box must start where the twip position (0, 300) lands, within half a point.
    QVERIFY(qAbs(title.box.left() - at(0, 300).x()) < 0.5);
    QVERIFY(qAbs(title.box.top() - at(0, 300).y()) < 0.5);
    QVERIFY(!FindWord(words, u"2"_s, 2).text.isEmpty()); // "Page 2 of 2"
    QVERIFY(!FindWord(words, u"Name"_s, 2).text.isEmpty());

    const QList<int> widths = TableColumnWidths(report);
    const PdfWord name1 = FindWord(words, u"Name"_s);
    // The Name heading starts Padding right of the No. column's line at 1200.
    QVERIFY(qAbs(name1.box.left() - at(1200 + Padding, 0).x()) < 0.5);
    // The long text stays left of the next column's line, on its own line.
    const double reasonLeft = at(widths[0] + widths[1], 0).x();
    const double reasonRight = at(widths[0] + widths[1] + widths[2], 0).x();
    double rightmost = 0;
    int inRow = 0;
    for (const PdfWord &word : words) {
        // Keeps only the words on page 1 that lie in or right of the Reason column and sit at the
        // first row's y, which is 1605 without notes, within a point.
        if (word.page != 1 || qAbs(word.box.top() - at(0, 1605).y()) > 1 ||
            word.box.left() < reasonLeft)
            continue;
        rightmost = std::max(rightmost, word.box.right());
        ++inRow;
    }
    QVERIFY(inRow > 5);
    // The rightmost of those words must end before the column's right-hand line less its padding
    // of Padding/20 points, with half a point of slack.
    QVERIFY2(rightmost < reasonRight - Padding / 20.0 + 0.5,
             qPrintable(QString::number(rightmost)));
}

void TestTableReport::printTable_noPrinter_printerError()
{
    ScriptedDialogs dialogs;
    NoProgramView view;
    const ProgramStore store;
    HistoryLog history(store);
    PrintCommands commands(store, dialogs, view, history, nullptr);
    commands.printer().setOutputFormat(QPrinter::PdfFormat);
    // An empty output file name makes printTable return false and show exactly one exclamation
    // dialog with the texts below.
    commands.printer().setOutputFileName(QString());
    QVERIFY(!commands.printTable(SmallTable()));
    QCOMPARE(dialogs.shown().size(), 1);
    QCOMPARE(dialogs.last().title, u"Printer Error."_s);
    QCOMPARE(dialogs.last().text, u"Unknown Printer Error."_s);
    QCOMPARE(dialogs.last().icon, Dialogs::Icon::Exclamation);
}

QTEST_MAIN(TestTableReport)
#include "tst_tablereport.moc"
