/*
 * Checks DrawReport's pages by drawing onto a RecordingCanvas, which keeps each text, line,
 * picture and new-page call with its page number and position in twips. Helpers build the expected
 * lists: Row, EmptyRow and Headings for the texts of a program page, and Rules for its lines.
 * Texts keeps the drawing order, while Lines sorts the lines so that only the set of lines is
 * compared. ReportStore gives a small store with an LM program 12 and an EM program 30. Further
 * tests cover LoadLogo, including metafiles that are written and drawn with GDI on Windows,
 * LogoBox and LogoPreviewSize, replaying a recording, and the fit-to-file page number, digest and
 * signature block.
 */
#include "ReportSamples.h"
#include "history/HistoryContent.h"
#include "print/LogoPicture.h"
#include "print/RecordingCanvas.h"
#include "print/Report.h"
#include "store/ProgramStore.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace {

#ifdef Q_OS_WIN
// Draws on a metafile's device context what each test metafile shows: its
// left half red, the right half left white, in the logical units 200 by 100.
void DrawRedLeftHalf(HDC dc)
{
    // Selects a red brush and the null pen, then restores the previous objects before deleting the
    // brush, which must not be deleted while still selected.
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    const HGDIOBJ brushBefore = SelectObject(dc, red);
    const HGDIOBJ penBefore = SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 0, 0, 101, 101); // a null pen leaves out the right and bottom edges
    SelectObject(dc, penBefore);
    SelectObject(dc, brushBefore);
    DeleteObject(red);
}

// An enhanced metafile of 2 by 1 inches, as a drawing program saves one.
bool WriteEnhancedMetafile(const QString &path)
{
    // 5080 by 2540 hundredths of a millimetre is 50.8 by 25.4 mm, which is 2 by 1 inches.
    const RECT frame{0, 0, 5080, 2540}; // hundredths of a millimetre
    HDC dc = CreateEnhMetaFileW(nullptr, reinterpret_cast<const wchar_t *>(path.utf16()), &frame,
                                nullptr);
    if (!dc)
        return false;
    // Logical units 200 by 100 over the frame, in the device units of the screen.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 200, 100, nullptr);
    // Turns the frame into screen pixels: hundredths of a millimetre times HORZRES pixels over
    // HORZSIZE millimetres times 100, and likewise for the height.
    SetViewportExtEx(
        dc, MulDiv(frame.right, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, HORZSIZE) * 100),
        MulDiv(frame.bottom, GetDeviceCaps(dc, VERTRES), GetDeviceCaps(dc, VERTSIZE) * 100),
        nullptr);
    DrawRedLeftHalf(dc);
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    // Succeeds only if the metafile closed and its handle was freed; the file stays on disk at
    // path.
    return metafile && DeleteEnhMetaFile(metafile);
}

// A Windows metafile in logical units 200 by 100; with a placeable header, the
// box of those units at 100 to the inch (2 by 1 inches), as drawing programs
// save a wmf; without one, as the system writes it.
bool WriteWindowsMetafile(const QString &path, bool placeable)
{
    // A memory metafile; its records are copied out and written to path with or without a header.
    HDC dc = CreateMetaFileW(nullptr);
    if (!dc)
        return false;
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, 200, 100, nullptr);
    DrawRedLeftHalf(dc);
    HMETAFILE metafile = CloseMetaFile(dc);
    if (!metafile)
        return false;
    // The first call with a zero size returns the number of bytes, and the second copies them into
    // the buffer.
    QByteArray records(int(GetMetaFileBitsEx(metafile, 0, nullptr)), '\0');
    GetMetaFileBitsEx(metafile, UINT(records.size()), records.data());
    DeleteMetaFile(metafile);

    QByteArray header;
    if (placeable) {
        const quint16 words[] = {0xCDD7, 0x9AC6, 0, 0, 0, 200, 100, 100, 0, 0};
        // The ten words are written low byte first, followed by their XOR as a checksum word in
        // the same byte order.
        quint16 checksum = 0;
        for (const quint16 word : words) {
            header.append(char(word & 0xFF)).append(char(word >> 8));
            checksum ^= word;
        }
        header.append(char(checksum & 0xFF)).append(char(checksum >> 8));
    }
    QFile file(path);
    // Without placeable the header is empty, so the file holds only the records.
    return file.open(QIODevice::WriteOnly) && file.write(header + records) > 0;
}
#endif

using Call = RecordingCanvas::Call;

// The colour of the rows of empty vials.
const QColor Grey(100, 100, 100);

TextStyle Style(int size, bool bold = false, bool underline = false, QColor colour = Qt::black)
{
    return TextStyle{size, bold, underline, colour};
}

// One recorded text: its top-left corner in twips, its text and its style.
struct Text
{
    QPoint at;
    QString text;
    TextStyle style;
};

struct Line
{
    QPoint from, to;
    // Orders lines by start y, start x, end y, then end x, so sorted lists from the canvas and
    // from Rules can be compared whatever order the lines were drawn in.
    friend bool operator<(const Line &a, const Line &b)
    {
        return std::make_tuple(a.from.y(), a.from.x(), a.to.y(), a.to.x()) <
               std::make_tuple(b.from.y(), b.from.x(), b.to.y(), b.to.x());
    }
    friend bool operator==(const Line &, const Line &) = default;
};

// One vial row at y: the five texts in the row's colour.
QList<Text> Row(int y, const QString &vial, const QString &agit, const QString &time,
                std::pair<int, QString> temp, std::pair<int, QString> pause, QColor colour)
{
    const TextStyle style = Style(12, false, false, colour);
    return {{{1050, y}, vial, style},
            {{4575, y}, agit, style},
            {{5925, y}, time, style},
            {{temp.first, y}, temp.second, style},
            {{pause.first, y}, pause.second, style}};
}

const std::pair<int, QString> Off{7425, u"H/C off"_s};
const std::pair<int, QString> Cont{9150, u"Cont."_s};
const std::pair<int, QString> Pause{9075, u"Pause"_s};
std::pair<int, QString> Degrees(const QString &text)
{
    return {7575, text};
}

// The bold column headings of a program page.
QList<Text> Headings()
{
    return {{{2100, 4350}, u"Vials"_s, Style(12, true)},
            {{4275, 4350}, u"Agitation"_s, Style(12, true)},
            {{5700, 4350}, u"Duration"_s, Style(12, true)},
            {{7425, 4350}, u"Temp."_s, Style(12, true)},
            {{8775, 4350}, u"Pause/Cont."_s, Style(12, true)}};
}

// An unused vial: AG0, 00:00, heating off and Cont., in grey.
QList<Text> EmptyRow(int y, const QString &vial)
{
    return Row(y, vial, u"AG0"_s, u"00:00"_s, Off, Cont, Grey);
}

// The store of these tests: named reagents 1-9, an LM program 12 and an EM program 30.
ProgramStore ReportStore()
{
    ProgramStore store;
    const QList<QByteArray> names = {"EMPTY",       "Formalin 10%", "Water",
                                     "Ethanol 70%", "Ethanol 96%",  "Ethanol 100%",
                                     "Xylene",      "Paraffin",     "Isopropanol"};
    for (int r = 1; r <= ReagentCount; ++r)
        store.Reagents[r] = FitName(r <= names.size() ? names[r - 1] : QByteArray(), false);
    for (ProgramRecord &program : store.Programs)
        program = ProgramRecord::empty();

    ProgramRecord &lm = store.Programs[12];
    lm.Name = FitName("Routine 12h", false);
    lm.Type = 0;
    lm.Duration = 135;
    lm.Vials[1] = VialStep{2, 2, 0, 1, 5, 37};
    lm.Vials[3] = VialStep{3, 1, 1, 0, 30, 4};
    lm.Vials[12] = VialStep{8, 5, 0, 12, 0, 60};
    lm.Vials[13] = VialStep{9, 1, 0, 1, 0, 0}; // beyond LM's twelve: never printed

    ProgramRecord &em = store.Programs[30];
    em.Name = FitName("Overnight", false);
    em.Type = 1;
    em.Duration = 60;
    em.Vials[1] = VialStep{6, 3, 0, 2, 0, 0};
    em.Vials[13] = VialStep{7, 4, 1, 0, 45, 55};
    em.Vials[24] = VialStep{9, 1, 0, 10, 9, 0};
    return store;
}

ReportOptions Programs(const QByteArray &first, const QByteArray &last)
{
    return Programs(first, last, u"Lab 2"_s);
}

// The texts of one page, in the order they were drawn.
QList<Text> Texts(const RecordingCanvas &canvas, int page)
{
    QList<Text> texts;
    for (const Call &call : canvas.calls()) {
        if (call.page == page && call.kind == Call::Kind::Text)
            texts.append({call.at, call.text, call.style});
    }
    return texts;
}

// The lines of one page, sorted so the drawing order does not matter.
QList<Line> Lines(const RecordingCanvas &canvas, int page)
{
    QList<Line> lines;
    for (const Call &call : canvas.calls()) {
        if (call.page == page && call.kind == Call::Kind::Line)
            lines.append({call.at, call.to});
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Horizontal rules run the full width from 0 to 11250; column lines run from the table top at 4125
// down to 14940.
QList<Line> Rules(std::initializer_list<int> ys, std::initializer_list<int> columns)
{
    QList<Line> lines;
    for (int y : ys)
        lines.append({{0, y}, {11250, y}});
    for (int x : columns)
        lines.append({{x, 4125}, {x, 14940}});
    std::sort(lines.begin(), lines.end());
    return lines;
}

QString Describe(const Text &t)
{
    return u"(%1, %2) \"%3\" size %4%5%6 %7"_s.arg(t.at.x())
        .arg(t.at.y())
        .arg(t.text)
        .arg(t.style.size)
        .arg(t.style.bold ? u" bold"_s : QString(),
             t.style.underline ? u" underlined"_s : QString(), t.style.colour.name());
}

// Compares every text, position, size and colour, in the order printed.
void CompareTexts(const QList<Text> &actual, const QList<Text> &expected)
{
    // Compares pairwise up to the shorter list before checking the counts, so the first text that
    // differs is reported with both descriptions.
    for (qsizetype i = 0; i < qMin(actual.size(), expected.size()); ++i) {
        const bool same = actual[i].at == expected[i].at && actual[i].text == expected[i].text &&
                          actual[i].style == expected[i].style;
        QVERIFY2(same, qPrintable(u"text %1: %2, expected %3"_s.arg(i).arg(Describe(actual[i]),
                                                                           Describe(expected[i]))));
    }
    QCOMPARE(actual.size(), expected.size());
}

} // namespace

// The printed pages as drawn on the recording canvas: every element at its
// position, in its font and colour.
class TestReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void programPage_lm_everyText();
    void programPage_em_everyText();
    void programPage_lines();
    void programPage_duration_data();
    void programPage_duration();
    void programPage_reagentOutOfRange_endsTheJob();
    void reagentPage_twoColumns();
    void reagentPage_fourColumns();
    void reagentPage_layoutSwitch_data();
    void reagentPage_layoutSwitch();
    void footer_data();
    void footer();
    void footer_readsTheClockForEveryPage();
    void range_data();
    void range();
    void range_everyPageStartsWithTheSameFonts();
    void logo_box_data();
    void logo_box();
    void logo_unchecked_drawsNoPicture();
    void logo_emptyPicture_endsTheJob();
    void logoPreviewSize_data();
    void logoPreviewSize();
    void loadLogo_data();
    void loadLogo();
    void loadLogo_metafileDrawnByTheSystem_data();
    void loadLogo_metafileDrawnByTheSystem();
    void replay_drawsTheSameCalls();

    void fitToFile_programPage_data();
    void fitToFile_programPage();
    void fitToFile_digestFollowsTheProgram();
    void fitToFile_pageNumbersOfTheJob_data();
    void fitToFile_pageNumbersOfTheJob();
    void fitToFile_reagentList_pageNumberOnly();
};

void TestReport::initTestCase()
{
    // Short date and time in a locale whose formats do not change.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void TestReport::programPage_lm_everyText()
{
    RecordingCanvas canvas;
    QVERIFY(DrawReport(canvas, ReportStore(), Programs("12", "12"), FixedNow));
    QCOMPARE(canvas.pageCount(), 1);

    // The expected order is the drawing order: the footer first, then duration and type, headings
    // and the 12 rows, then program number, comment and title last. 135 minutes prints as 2 hours,
    // 15 minutes.
    QList<Text> expected = {
        {{750, 15000}, u"14.03.24"_s, Style(10)},
        {{9000, 15000}, u"09:05"_s, Style(10)},
        {{450, 3600}, u"Duration: 2 hours, 15 minutes."_s, Style(12)},
        {{4200, 3600}, u"Program Type: LM"_s, Style(12)},
    };
    expected += Headings();
    expected += Row(4800, u"Vial 01: Formalin 10% "_s, u"AG2"_s, u"01:05"_s, Degrees(u"37°C"_s),
                    Cont, Qt::black);
    expected += EmptyRow(5100, u"Vial 02: (Empty)"_s);
    expected += Row(5400, u"Vial 03: Water        "_s, u"AG1"_s, u"00:30"_s, Degrees(u"04°C"_s),
                    Pause, Qt::black);
    expected += EmptyRow(5700, u"Vial 04: (Empty)"_s);
    expected += EmptyRow(6000, u"Vial 05: (Empty)"_s);
    expected += EmptyRow(6300, u"Vial 06: (Empty)"_s);
    expected += EmptyRow(6600, u"Vial 07: (Empty)"_s);
    expected += EmptyRow(6900, u"Vial 08: (Empty)"_s);
    expected += EmptyRow(7200, u"Vial 09: (Empty)"_s);
    expected += EmptyRow(7500, u"Vial 10: (Empty)"_s);
    expected += EmptyRow(7800, u"Vial 11: (Empty)"_s);
    expected += Row(8100, u"Vial 12: Paraffin     "_s, u"AG5"_s, u"12:00"_s, Degrees(u"60°C"_s),
                    Cont, Qt::black);
    expected += {
        {{1500, 2550}, u"Program 12"_s, Style(14)},
        {{0, 450}, u"Lab 2"_s, Style(10, true)},
        {{1200, 1875}, u"Routine 12h"_s, Style(24, true, true)},
    };
    CompareTexts(Texts(canvas, 1), expected);
}

void TestReport::programPage_em_everyText()
{
    RecordingCanvas canvas;
    ReportOptions options = Programs("30", "30");
    // With date and time off the footer has no texts; the emptied comment is still drawn, as an
    // empty text.
    options.date = options.time = false;
    options.comment.clear();
    QVERIFY(DrawReport(canvas, ReportStore(), options, FixedNow));

    QList<Text> expected = {
        {{450, 3600}, u"Duration: 1 hours, 0 minutes."_s, Style(12)},
        {{4200, 3600}, u"Program Type: EM"_s, Style(12)},
    };
    expected += Headings();
    expected += Row(4800, u"Vial 01: Ethanol 100% "_s, u"AG3"_s, u"02:00"_s, Off, Cont, Qt::black);
    expected += EmptyRow(5100, u"Vial 02: (Empty)"_s);
    expected += EmptyRow(5400, u"Vial 03: (Empty)"_s);
    expected += EmptyRow(5700, u"Vial 04: (Empty)"_s);
    expected += EmptyRow(6000, u"Vial 05: (Empty)"_s);
    expected += EmptyRow(6300, u"Vial 06: (Empty)"_s);
    expected += EmptyRow(6600, u"Vial 07: (Empty)"_s);
    expected += EmptyRow(6900, u"Vial 08: (Empty)"_s);
    expected += EmptyRow(7200, u"Vial 09: (Empty)"_s);
    expected += EmptyRow(7500, u"Vial 10: (Empty)"_s);
    expected += EmptyRow(7800, u"Vial 11: (Empty)"_s);
    expected += EmptyRow(8100, u"Vial 12: (Empty)"_s);
    expected += Row(8400, u"Vial 13: Xylene       "_s, u"AG4"_s, u"00:45"_s, Degrees(u"55°C"_s),
                    Pause, Qt::black);
    expected += EmptyRow(8700, u"Vial 14: (Empty)"_s);
    expected += EmptyRow(9000, u"Vial 15: (Empty)"_s);
    expected += EmptyRow(9300, u"Vial 16: (Empty)"_s);
    expected += EmptyRow(9600, u"Vial 17: (Empty)"_s);
    expected += EmptyRow(9900, u"Vial 18: (Empty)"_s);
    expected += EmptyRow(10200, u"Vial 19: (Empty)"_s);
    expected += EmptyRow(10500, u"Vial 20: (Empty)"_s);
    expected += EmptyRow(10800, u"Vial 21: (Empty)"_s);
    expected += EmptyRow(11100, u"Vial 22: (Empty)"_s);
    expected += EmptyRow(11400, u"Vial 23: (Empty)"_s);
    expected += Row(11700, u"Vial 24: Isopropanol  "_s, u"AG1"_s, u"10:09"_s, Off, Cont, Qt::black);
    expected += {
        {{1500, 2550}, u"Program 30"_s, Style(14)},
        {{0, 450}, QString(), Style(10, true)}, // an empty comment prints nothing visible
        {{1200, 1875}, u"Overnight"_s, Style(24, true, true)},
    };
    CompareTexts(Texts(canvas, 1), expected);
}

void TestReport::programPage_lines()
{
    // The table reaches y 14940 for LM and EM alike.
    for (const QByteArray &p : {QByteArray("12"), QByteArray("30")}) {
        RecordingCanvas canvas;
        QVERIFY(DrawReport(canvas, ReportStore(), Programs(p, p), FixedNow));
        // Rules at 15300 under the footer, 14940 closing the table, and 4050, 4125 and 4725 around
        // the headings, plus six column lines, for both program types.
        QCOMPARE(Lines(canvas, 1),
                 Rules({15300, 14940, 4050, 4125, 4725}, {750, 4050, 5550, 7050, 8550, 10500}));
    }
}

void TestReport::programPage_duration_data()
{
    QTest::addColumn<int>("duration");
    QTest::addColumn<QString>("text");
    QTest::newRow("135") << 135 << u"Duration: 2 hours, 15 minutes."_s;
    QTest::newRow("60, no singular") << 60 << u"Duration: 1 hours, 0 minutes."_s;
    QTest::newRow("0") << 0 << u"Duration: 0 hours, 0 minutes."_s;
    QTest::newRow("59") << 59 << u"Duration: 0 hours, 59 minutes."_s;
    // 143976 minutes is 2399 hours and 36 minutes. -30 splits with the hours rounded down: -1
    // hours plus 30 minutes.
    QTest::newRow("largest") << 143976 << u"Duration: 2399 hours, 36 minutes."_s;
    QTest::newRow("negative rounds down") << -30 << u"Duration: -1 hours, 30 minutes."_s;
}

void TestReport::programPage_duration()
{
    QFETCH(int, duration);
    QFETCH(QString, text);
    ProgramStore store = ReportStore();
    store.Programs[12].Duration = duration;
    RecordingCanvas canvas;
    QVERIFY(DrawReport(canvas, store, Programs("12", "12"), FixedNow));
    const QList<Text> texts = Texts(canvas, 1);
    const auto at = std::find_if(texts.begin(), texts.end(),
                                 [](const Text &t) { return t.at == QPoint(450, 3600); });
    QVERIFY(at != texts.end());
    QCOMPARE(at->text, text);
}

void TestReport::programPage_reagentOutOfRange_endsTheJob()
{
    ProgramStore store = ReportStore();
    // Reagent 250 on vial 5 makes DrawReport return false.
    store.Programs[12].Vials[5].Reagent = 250;
    RecordingCanvas canvas;
    QVERIFY(!DrawReport(canvas, store, Programs("12", "12"), FixedNow));

    // The same number on a vial an LM program does not use prints.
    store.Programs[12].Vials[5].Reagent = 1;
    store.Programs[12].Vials[20].Reagent = 0;
    RecordingCanvas other;
    QVERIFY(DrawReport(other, store, Programs("12", "12"), FixedNow));
}

void TestReport::reagentPage_twoColumns()
{
    ReportOptions options;
    options.programs = false;
    options.comment = u"Lab 2"_s;
    RecordingCanvas canvas;
    QVERIFY(DrawReport(canvas, ReportStore(), options, FixedNow));
    QCOMPARE(canvas.pageCount(), 1);
    QCOMPARE(Lines(canvas, 1), Rules({15300, 14940, 4050, 4125}, {750, 5640, 10500}));

    const QList<Text> texts = Texts(canvas, 1);
    // Two footer texts, the 50 entries, then the comment and the title.
    QCOMPARE(texts.size(), 2 + 50 + 2);
    const QList<Text> entries = texts.mid(2, 50);
    // The first column runs from y 4245 to 14325 in steps of 420 (4245 + 24 × 420 = 14325); the
    // second starts at x 5940.
    CompareTexts({entries[0], entries[1], entries[24], entries[25], entries[49]},
                 {{{1050, 4245}, u"001: EMPTY        "_s, Style(18)},
                  {{1050, 4665}, u"002: Formalin 10% "_s, Style(18)},
                  {{1050, 14325}, u"025:              "_s, Style(18)},
                  {{5940, 4245}, u"026:              "_s, Style(18)},
                  {{5940, 14325}, u"050:              "_s, Style(18)}});
    CompareTexts(texts.mid(52), {{{0, 450}, u"Lab 2"_s, Style(10, true)},
                                 {{1200, 1950}, u"Reagent List"_s, Style(24, true, true)}});
}

void TestReport::reagentPage_fourColumns()
{
    ProgramStore store = ReportStore();
    // A name on reagent 200 switches the list to four columns of 50 at size 10.
    store.Reagents[200] = FitName("Last one", false);
    ReportOptions options;
    options.programs = false;
    options.date = false;
    RecordingCanvas canvas;
    QVERIFY(DrawReport(canvas, store, options, FixedNow));
    QCOMPARE(Lines(canvas, 1), Rules({15300, 14940, 4050, 4125}, {750, 5640, 10500, 3195, 8085}));

    const QList<Text> texts = Texts(canvas, 1);
    // Only the time is in the footer, since date is off: 1 + 200 + 2 texts.
    QCOMPARE(texts.size(), 1 + 200 + 2);
    const QList<Text> entries = texts.mid(1, 200);
    // Rows step 210 from 4260 to 14550 (4260 + 49 × 210), and the columns step 2445 from x 900.
    CompareTexts({entries[0], entries[49], entries[50], entries[99], entries[100], entries[150],
                  entries[199]},
                 {{{900, 4260}, u"001: EMPTY        "_s, Style(10)},
                  {{900, 14550}, u"050:              "_s, Style(10)},
                  {{3345, 4260}, u"051:              "_s, Style(10)},
                  {{3345, 14550}, u"100:              "_s, Style(10)},
                  {{5790, 4260}, u"101:              "_s, Style(10)},
                  {{8235, 4260}, u"151:              "_s, Style(10)},
                  {{8235, 14550}, u"200: Last one     "_s, Style(10)}});
    CompareTexts(texts.mid(201), {{{0, 450}, QString(), Style(10, true)},
                                  {{1200, 1950}, u"Reagent List"_s, Style(24, true, true)}});
}

// A name anywhere above reagent 50 switches to 200 entries; a name of spaces only counts as no
// name, while spaces before text do not.
void TestReport::reagentPage_layoutSwitch_data()
{
    QTest::addColumn<int>("reagent");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("entries");
    QTest::newRow("name at 50") << 50 << QByteArray("Fifty") << 50;
    QTest::newRow("name at 51") << 51 << QByteArray("Fifty-one") << 200;
    QTest::newRow("name at 200") << 200 << QByteArray("x") << 200;
    QTest::newRow("spaces at 51") << 51 << QByteArray(13, ' ') << 50;
    QTest::newRow("leading spaces at 120") << 120 << QByteArray("   a") << 200;
}

void TestReport::reagentPage_layoutSwitch()
{
    QFETCH(int, reagent);
    QFETCH(QByteArray, name);
    QFETCH(int, entries);
    ProgramStore store = ReportStore();
    store.Reagents[reagent] = FitName(name, false);
    ReportOptions options;
    options.programs = false;
    options.date = options.time = false;
    RecordingCanvas canvas;
    QVERIFY(DrawReport(canvas, store, options, FixedNow));
    const QList<Text> texts = Texts(canvas, 1);
    QCOMPARE(texts.size(), entries + 2);
    // With no footer texts the first text is the first entry: size 18 in the 50-entry list, 10 in
    // the 200-entry one.
    QCOMPARE(texts[0].style.size, entries == 50 ? 18 : 10);
}

void TestReport::footer_data()
{
    QTest::addColumn<bool>("date");
    QTest::addColumn<bool>("time");
    QTest::addColumn<QStringList>("footer");
    QTest::addColumn<bool>("footerRule");
    QTest::newRow("date and time")
        << true << true << QStringList{u"14.03.24"_s, u"09:05"_s} << true;
    QTest::newRow("date only") << true << false << QStringList{u"14.03.24"_s} << true;
    QTest::newRow("time only") << false << true << QStringList{u"09:05"_s} << true;
    QTest::newRow("neither") << false << false << QStringList{} << false;
}

void TestReport::footer()
{
    QFETCH(bool, date);
    QFETCH(bool, time);
    QFETCH(QStringList, footer);
    QFETCH(bool, footerRule);
    for (bool programs : {true, false}) {
        ReportOptions options = Programs("12", "12");
        options.programs = programs;
        options.date = date;
        options.time = time;
        RecordingCanvas canvas;
        QVERIFY(DrawReport(canvas, ReportStore(), options, FixedNow));
        QStringList printed;
        for (const Text &t : Texts(canvas, 1)) {
            if (t.at.y() == 15000) {
                // Texts with a colon are times, at x 9000; the date sits at 750.
                QCOMPARE(t.at.x(), t.text.contains(u':') ? 9000 : 750);
                QCOMPARE(t.style, Style(10));
                printed.append(t.text);
            }
        }
        QCOMPARE(printed, footer);
        const QList<Line> lines = Lines(canvas, 1);
        // The footer rule at 15300 is drawn only when the date or the time prints; the table's
        // closing rule at 14940 is drawn in each case, on both kinds of page.
        QCOMPARE(lines.contains(Line{{0, 15300}, {11250, 15300}}), footerRule);
        QVERIFY(lines.contains(Line{{0, 14940}, {11250, 14940}}));
    }
}

void TestReport::footer_readsTheClockForEveryPage()
{
    // A job that runs across midnight.
    QList<QDateTime> times = {QDateTime(QDate(2024, 12, 31), QTime(23, 59)),
                              QDateTime(QDate(2025, 1, 1), QTime(0, 0))};
    const ReportClock clock = [&times] {
        return times.takeFirst();
    };
    RecordingCanvas canvas;
    QVERIFY(DrawReport(canvas, ReportStore(), Programs("1", "2"), clock));
    // Two pages consume both values, one clock read per page, so each page's footer carries its
    // own date and time.
    QVERIFY(times.isEmpty());
    QCOMPARE(Texts(canvas, 1)[0].text, u"31.12.24"_s);
    QCOMPARE(Texts(canvas, 1)[1].text, u"23:59"_s);
    QCOMPARE(Texts(canvas, 2)[0].text, u"01.01.25"_s);
    QCOMPARE(Texts(canvas, 2)[1].text, u"00:00"_s);
}

void TestReport::range_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("last");
    QTest::addColumn<QStringList>("pages");
    // The expected pages: 5 to 3 prints 5 alone; empty and 0 start at 1; "ab" to "2x" gives 1 to
    // 2; 2.5 and 3.5 round half to even, to 2 and 4.
    QTest::newRow("5 to 3") << QByteArray("5") << QByteArray("3") << QStringList{u"Program 05"_s};
    QTest::newRow("both empty") << QByteArray() << QByteArray() << QStringList{u"Program 01"_s};
    QTest::newRow("0 to 1") << QByteArray("0") << QByteArray("1") << QStringList{u"Program 01"_s};
    QTest::newRow("99") << QByteArray("99") << QByteArray("99") << QStringList{u"Program 99"_s};
    QTest::newRow("1 to 3") << QByteArray("1") << QByteArray("3")
                            << QStringList{u"Program 01"_s, u"Program 02"_s, u"Program 03"_s};
    QTest::newRow("text") << QByteArray("ab") << QByteArray("2x")
                          << QStringList{u"Program 01"_s, u"Program 02"_s};
    QTest::newRow("rounded half to even")
        << QByteArray("2.5") << QByteArray("3.5")
        << QStringList{u"Program 02"_s, u"Program 03"_s, u"Program 04"_s};
}

void TestReport::range()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, last);
    QFETCH(QStringList, pages);
    RecordingCanvas canvas;
    QVERIFY(DrawReport(canvas, ReportStore(), Programs(first, last), FixedNow));
    QCOMPARE(canvas.pageCount(), pages.size());
    QStringList printed;
    for (const Call &call : canvas.calls()) {
        if (call.kind == Call::Kind::Text && call.at == QPoint(1500, 2550))
            printed.append(call.text);
        // The first page opens without a NewPage call; each NewPage belongs to page 2 or later.
        if (call.kind == Call::Kind::NewPage)
            QVERIFY(call.page > 1);
    }
    QCOMPARE(printed, pages);
}

void TestReport::range_everyPageStartsWithTheSameFonts()
{
    RecordingCanvas canvas;
    QVERIFY(DrawReport(canvas, ReportStore(), Programs("11", "13"), FixedNow));
    QCOMPARE(canvas.pageCount(), 3);
    // Each page starts afresh in Arial 10 black, whatever the page before ended with.
    for (int page = 1; page <= 3; ++page) {
        const QList<Text> texts = Texts(canvas, page);
        // Texts 0 and 1 are the footer, text 2 is the duration at size 12, and the last is the
        // title.
        QCOMPARE(texts[0].style, Style(10));
        QCOMPARE(texts[0].at, QPoint(750, 15000));
        QCOMPARE(texts[2].style, Style(12));
        QCOMPARE(texts.last().style, Style(24, true, true));
    }
}

void TestReport::logo_box_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRectF>("box");
    // The picture is fitted into a 3750-twip square at (6750, 300) and centred vertically only.
    // For 200 by 100 the box is 3750 by 1875 with top 300 + (3750 − 1875) / 2 = 1237.5; a tall
    // picture keeps the left edge at 6750.
    QTest::newRow("twice as wide") << QSize(200, 100) << QRectF(6750, 1237.5, 3750, 1875);
    QTest::newRow("twice as high") << QSize(100, 200) << QRectF(6750, 300, 1875, 3750);
    QTest::newRow("square") << QSize(64, 64) << QRectF(6750, 300, 3750, 3750);
    QTest::newRow("a line") << QSize(400, 1) << QRectF(6750, 2170.3125, 3750, 9.375);
}

void TestReport::logo_box()
{
    QFETCH(QSize, picture);
    QFETCH(QRectF, box);
    QImage image(picture, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (bool programs : {true, false}) {
        ReportOptions options = Programs("1", "2");
        options.programs = programs;
        options.logo = true;
        options.logoPicture = image;
        RecordingCanvas canvas;
        QVERIFY(DrawReport(canvas, ReportStore(), options, FixedNow));
        QList<QRectF> boxes;
        for (const Call &call : canvas.calls()) {
            if (call.kind == Call::Kind::Picture) {
                QCOMPARE(call.image, image);
                boxes.append(call.box);
            }
        }
        // One picture per page, in the same box on program pages and on the reagent list.
        QCOMPARE(boxes, QList<QRectF>(canvas.pageCount(), box)); // on every page
    }
}

void TestReport::logo_unchecked_drawsNoPicture()
{
    ReportOptions options = Programs("1", "1");
    // A picture without options.logo set must not be drawn.
    options.logoPicture = QImage(10, 10, QImage::Format_RGB32);
    RecordingCanvas canvas;
    QVERIFY(DrawReport(canvas, ReportStore(), options, FixedNow));
    for (const Call &call : canvas.calls())
        QVERIFY(call.kind != Call::Kind::Picture);
}

void TestReport::logo_emptyPicture_endsTheJob()
{
    ReportOptions options = Programs("1", "1");
    options.logo = true;
    RecordingCanvas canvas;
    // options.logo with a null picture makes DrawReport return false.
    QVERIFY(!DrawReport(canvas, ReportStore(), options, FixedNow));
}

void TestReport::logoPreviewSize_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSizeF>("preview");
    // The preview fits into 2715 twips on its longer side: 200 by 100 becomes 2715 by 1357.5.
    QTest::newRow("twice as wide") << QSize(200, 100) << QSizeF(2715, 1357.5);
    QTest::newRow("twice as high") << QSize(100, 200) << QSizeF(1357.5, 2715);
    QTest::newRow("square") << QSize(31, 31) << QSizeF(2715, 2715);
}

void TestReport::logoPreviewSize()
{
    QFETCH(QSize, picture);
    QFETCH(QSizeF, preview);
    QCOMPARE(LogoPreviewSize(picture), std::optional<QSizeF>(preview));
    // A picture of zero size has neither a preview size nor a box.
    QCOMPARE(LogoPreviewSize(QSize(0, 0)), std::nullopt);
    QCOMPARE(LogoBox(QSize(0, 0)), std::nullopt);
}

void TestReport::loadLogo_data()
{
    QTest::addColumn<QString>("format"); // empty: a file that is no picture
    QTest::addColumn<bool>("loads");
    QTest::newRow("bmp") << u"bmp"_s << true;
    QTest::newRow("jpg") << u"jpg"_s << true;
    QTest::newRow("png") << u"png"_s << true;
    QTest::newRow("gif") << u"gif"_s << true;
    QTest::newRow("text named .bmp") << QString() << false;
}

void TestReport::loadLogo()
{
    QFETCH(QString, format);
    QFETCH(bool, loads);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"logo."_s + (format.isEmpty() ? u"bmp"_s : format));
    if (format == u"gif"_s) {
        // Qt reads GIF but does not write it: the smallest GIF there is, 1 by 1.
        QFile gif(file);
        QVERIFY(gif.open(QIODevice::WriteOnly));
        gif.write(QByteArray::fromHex("47494638396101000100800000000000ffffff21f90401000000002c"
                                      "000000000100010000020144003b"));
    } else if (format.isEmpty()) {
        QFile text(file);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
    } else {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(file, format.toLatin1().constData()));
    }
    const QImage logo = LoadLogo(file);
    QCOMPARE(!logo.isNull(), loads);
    // The size is checked only for the written 40 by 20 pictures; the GIF is 1 by 1.
    if (loads && format != u"gif"_s)
        QCOMPARE(logo.size(), QSize(40, 20));
    // An empty path and a missing file both give a null image.
    QVERIFY(LoadLogo(QString()).isNull());
    QVERIFY(LoadLogo(dir.filePath(u"missing.bmp"_s)).isNull());
}

void TestReport::loadLogo_metafileDrawnByTheSystem_data()
{
    QTest::addColumn<QString>("kind"); // "emf", "placeable wmf" or "wmf"
    QTest::addColumn<QSize>("size");   // at 300 dots per inch; empty: not fixed by the file
    // 2 by 1 inches at 300 dots per inch is 600 by 300 pixels.
    QTest::newRow("emf") << u"emf"_s << QSize(600, 300);
    QTest::newRow("wmf with a placeable header") << u"placeable wmf"_s << QSize(600, 300);
    QTest::newRow("wmf as the system writes it") << u"wmf"_s << QSize();
}

// Qt reads no metafiles: on Windows the system draws them (GDI), red where the
// picture is red, white where it leaves the page white.
void TestReport::loadLogo_metafileDrawnByTheSystem()
{
#ifndef Q_OS_WIN
    QSKIP("metafiles are drawn by the system on Windows only");
#else
    QFETCH(QString, kind);
    QFETCH(QSize, size);
    QTemporaryDir dir;
    const QString file = dir.filePath(kind == u"emf"_s ? u"logo.emf"_s : u"logo.wmf"_s);
    QVERIFY(kind == u"emf"_s ? WriteEnhancedMetafile(file)
                             : WriteWindowsMetafile(file, kind == u"placeable wmf"_s));

    const QImage logo = LoadLogo(file);
    QVERIFY(!logo.isNull());
    const int w = logo.width();
    const int h = logo.height();
    // A point an eighth of the way in from the top-left lies in the red left half whatever size
    // the system chose.
    QCOMPARE(logo.pixelColor(w / 8, h / 8), QColor(Qt::red));
    // Without a placeable header a wmf does not say how large it is: the system
    // chooses, and how it places the drawing is its own affair.
    if (!size.isValid())
        return;
    QCOMPARE(logo.size(), size);
    // The lower part of the left half is red, and points in the right half are white.
    QCOMPARE(logo.pixelColor(w * 3 / 8, h * 7 / 8), QColor(Qt::red));
    for (const QPoint at : {QPoint(w * 5 / 8, h / 8), QPoint(w * 7 / 8, h * 7 / 8)})
        QCOMPARE(logo.pixelColor(at), QColor(Qt::white));
#endif
}

void TestReport::replay_drawsTheSameCalls()
{
    ReportOptions options = Programs("1", "3");
    options.logo = true;
    options.logoPicture = QImage(30, 10, QImage::Format_RGB32);
    RecordingCanvas first;
    QVERIFY(DrawReport(first, ReportStore(), options, FixedNow));
    RecordingCanvas second;
    // replay draws each recorded call onto the second canvas; the calls are compared field by
    // field except the image.
    QVERIFY(first.replay(second));
    QCOMPARE(second.pageCount(), 3);
    QCOMPARE(second.calls().size(), first.calls().size());
    for (qsizetype i = 0; i < first.calls().size(); ++i) {
        const Call &a = first.calls()[i];
        const Call &b = second.calls()[i];
        QVERIFY(a.kind == b.kind && a.page == b.page && a.at == b.at && a.to == b.to &&
                a.text == b.text && a.style == b.style && a.box == b.box);
    }
}

void TestReport::fitToFile_programPage_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<int>("tableBottom"); // 75 below the last row's 300
    QTest::newRow("LM, 12 rows") << QByteArray("12") << 8475;
    QTest::newRow("EM, 24 rows") << QByteArray("30") << 12075;
}

void TestReport::fitToFile_programPage()
{
    QFETCH(QByteArray, program);
    QFETCH(int, tableBottom);
    const ProgramStore store = ReportStore();
    ReportOptions options = Programs(program, program);
    RecordingCanvas plain;
    QVERIFY(DrawReport(plain, store, options, FixedNow));
    options.fitToFile = true;
    RecordingCanvas fitted;
    QVERIFY(DrawReport(fitted, store, options, FixedNow));
    // The fit-to-file extras must not push the page onto a second one.
    QCOMPARE(fitted.pageCount(), 1);

    // Every text of the plain page where it was, the page number in the
    // footer's line, then the digest under "Program nn" and the block's labels.
    QList<Text> expected = Texts(plain, 1);
    // The page number goes at index 2, right after the date and time in the footer's line, and the
    // digest and block labels follow the plain page's texts.
    expected.insert(2, {{5100, 15000}, u"Page 1 of 1"_s, Style(10)});
    const QString digest = ShortDigest(ProgramDigest(store.Programs[program.toInt()]));
    QCOMPARE(digest.size(), 16);
    expected += {{{1500, 3000}, u"SHA-256: "_s + digest, Style(10)},
                 {{450, 13500}, u"Prepared by"_s, Style(10)},
                 {{4200, 13500}, u"Reviewed by"_s, Style(10)},
                 {{7950, 13500}, u"Date"_s, Style(10)}};
    const QList<Text> texts = Texts(fitted, 1);
    CompareTexts(texts, expected);

    // The table ends just below its last row: the column lines and the
    // closing rule there, no longer at 14940; a line to sign under each label.
    QList<Line> lines;
    for (int y : {15300, tableBottom, 4050, 4125, 4725})
        lines.append({{0, y}, {11250, y}});
    // The column lines stop at tableBottom, and each label gets a 3000-twip line at 14400 to sign
    // on.
    for (int x : {750, 4050, 5550, 7050, 8550, 10500})
        lines.append({{x, 4125}, {x, tableBottom}});
    for (int x : {450, 4200, 7950})
        lines.append({{x, 14400}, {x + 3000, 14400}});
    std::sort(lines.begin(), lines.end());
    QCOMPARE(Lines(fitted, 1), lines);

    // The rows (300 high) inside the table; the labels below it, above their lines.
    for (const Text &t : texts) {
        if (t.text.startsWith(u"Vial "_s))
            QVERIFY(t.at.y() + 300 <= tableBottom);
    }
    for (const Text &label : texts.last(3))
        QVERIFY(label.at.y() > tableBottom && label.at.y() + 300 < 14400);
}

void TestReport::fitToFile_digestFollowsTheProgram()
{
    ProgramStore store = ReportStore();
    ReportOptions options = Programs("12", "12");
    options.fitToFile = true;
    const auto printedDigest = [&] {
        RecordingCanvas canvas;
        if (!DrawReport(canvas, store, options, FixedNow))
            return QString();
        for (const Text &t : Texts(canvas, 1)) {
            if (t.at == QPoint(1500, 3000))
                return t.text;
        }
        return QString();
    };
    const QString before = printedDigest();
    QCOMPARE(before, u"SHA-256: "_s + ShortDigest(ProgramDigest(store.Programs[12])));
    // A vial the LM program does not print still belongs to its section.
    store.Programs[12].Vials[20].Temp = 45;
    const QString after = printedDigest();
    QCOMPARE(after, u"SHA-256: "_s + ShortDigest(ProgramDigest(store.Programs[12])));
    QVERIFY(after != before);
}

void TestReport::fitToFile_pageNumbersOfTheJob_data()
{
    QTest::addColumn<bool>("dateAndTime");
    QTest::newRow("with date and time") << true;
    // The page number stays in the footer's line; the footer rule still
    // needs the date or the time.
    QTest::newRow("without") << false;
}

void TestReport::fitToFile_pageNumbersOfTheJob()
{
    QFETCH(bool, dateAndTime);
    ReportOptions options = Programs("11", "13");
    options.fitToFile = true;
    options.date = options.time = dateAndTime;
    RecordingCanvas canvas;
    QVERIFY(DrawReport(canvas, ReportStore(), options, FixedNow));
    QCOMPARE(canvas.pageCount(), 3);
    for (int page = 1; page <= 3; ++page) {
        QStringList footer;
        for (const Text &t : Texts(canvas, page)) {
            if (t.at.y() == 15000) {
                QCOMPARE(t.style, Style(10));
                footer.append(t.text);
            }
        }
        const QString number = u"Page %1 of 3"_s.arg(page);
        const QStringList expected =
            dateAndTime ? QStringList{u"14.03.24"_s, u"09:05"_s, number} : QStringList{number};
        QCOMPARE(footer, expected);
        // The rule at 15300 follows the date and time, not the page number.
        QCOMPARE(Lines(canvas, page).contains(Line{{0, 15300}, {11250, 15300}}), dateAndTime);
    }
}

void TestReport::fitToFile_reagentList_pageNumberOnly()
{
    ProgramStore store = ReportStore();
    store.Reagents[200] = FitName("Last one", false);
    ReportOptions options;
    options.programs = false;
    RecordingCanvas plain;
    QVERIFY(DrawReport(plain, store, options, FixedNow));
    options.fitToFile = true;
    RecordingCanvas fitted;
    QVERIFY(DrawReport(fitted, store, options, FixedNow));

    // The list fills the table down to 14940: no room for a signature block,
    // and the history keeps no digest of the list as a whole.
    QList<Text> expected = Texts(plain, 1);
    // The list fills the table down to 14940, so the only addition is the page number in the
    // footer's line; the lines stay as they were.
    expected.insert(2, {{5100, 15000}, u"Page 1 of 1"_s, Style(10)});
    CompareTexts(Texts(fitted, 1), expected);
    QCOMPARE(Lines(fitted, 1), Lines(plain, 1));
}

QTEST_MAIN(TestReport)
#include "tst_report.moc"
