#include "print/Report.h"

#include "history/HistoryContent.h"
#include "print/LogoPicture.h"
#include "print/ReportCanvas.h"
#include "store/ProgramStore.h"
#include "store/Win1252.h"

#include <QLocale>

namespace {

// Page geometry in twips.
constexpr int PageRight = 11250;
constexpr int TableTop = 4125;
constexpr int TableBottom = 14940;
constexpr int FooterY = 15000;
constexpr int FooterRuleY = 15300;
// Vial v's row is at RowsTop + RowHeight * v.
constexpr int RowsTop = 4500;
constexpr int RowHeight = 300;

// The elements of pages fit to file.
constexpr int PageNumberX = 5100;      // on the footer's line, between the date and the time
constexpr QPoint DigestAt(1500, 3000); // under "Program nn"
// A table fit to file ends this far below its last row, as its first row
// starts below the rule under the headings.
constexpr int TableEndMargin = 75;
// The signature block sits above the footer, below the longest table (24
// rows, ending at 12075): three fields side by side, each a label with a
// line to sign below it.
constexpr int SignatureLabelY = 13500;
constexpr int SignatureLineY = 14400;
constexpr int SignatureLineLength = 3000;
struct SignatureField
{
    int x;
    const char *label;
};
constexpr SignatureField SignatureFields[] = {
    {450, "Prepared by"}, {4200, "Reviewed by"}, {7950, "Date"}};

const QColor EmptyVialGrey(100, 100, 100);

// Draws one page element after another with the printer's current font and
// colour, as a print job sets them step by step.
class PageWriter
{
public:
    // pages: how many pages the job has.
    PageWriter(ReportCanvas &canvas, const ReportOptions &options, const ReportClock &now,
               int pages)
        : m_canvas(canvas)
        , m_options(options)
        , m_now(now)
        , m_pages(pages)
    {}

    bool fitToFile() const { return m_options.fitToFile; }

    // Arial 10, not bold, not underlined, black: the settings every page starts with.
    void startSettings() { m_style = TextStyle{}; }
    TextStyle &style() { return m_style; }

    void printText(int x, int y, const QString &text) { m_canvas.text({x, y}, text, m_style); }
    // Text held as the store holds it, in Windows-1252.
    void printAt(int x, int y, QByteArrayView text) { printText(x, y, FromWin1252(text)); }
    void line(int x1, int y1, int x2, int y2) { m_canvas.line({x1, y1}, {x2, y2}); }
    void ruleAcross(int y) { line(0, y, PageRight, y); }
    void columnLines(std::initializer_list<int> xs, int tableBottom = TableBottom)
    {
        for (int x : xs)
            line(x, TableTop, x, tableBottom);
    }

    bool newPage()
    {
        if (!m_canvas.newPage())
            return false;
        ++m_page;
        startSettings();
        return true;
    }

    // The logo, the footer and the rules every page has; the table is closed
    // at tableBottom.
    bool frame(int tableBottom = TableBottom)
    {
        if (m_options.logo) {
            const std::optional<QRectF> box = LogoBox(m_options.logoPicture.size());
            if (!box || !m_canvas.picture(m_options.logoPicture, *box))
                return false;
        }
        const QDateTime now = m_now();
        if (m_options.date)
            printText(750, FooterY, QLocale().toString(now.date(), QLocale::ShortFormat));
        if (m_options.time)
            printText(9000, FooterY, QLocale().toString(now.time(), QLocale::ShortFormat));
        if (m_options.fitToFile)
            printText(PageNumberX, FooterY,
                      QStringLiteral("Page %1 of %2").arg(m_page).arg(m_pages));
        if (m_options.date || m_options.time)
            ruleAcross(FooterRuleY);
        ruleAcross(tableBottom);
        ruleAcross(4050);
        ruleAcross(TableTop);
        return true;
    }

    // The free text at the top and the page's title.
    void heading(int titleY, QByteArrayView title)
    {
        m_style.size = 10;
        m_style.bold = true;
        printText(0, 450, m_options.comment);
        m_style.size = 24;
        m_style.underline = true;
        printAt(1200, titleY, title);
    }

    // A program page's digest and signature block, on a page fit to file.
    void records(const ProgramRecord &program)
    {
        startSettings();
        printText(DigestAt.x(), DigestAt.y(),
                  QStringLiteral("SHA-256: ") + ShortDigest(ProgramDigest(program)));
        for (const SignatureField &field : SignatureFields) {
            printText(field.x, SignatureLabelY, QString::fromLatin1(field.label));
            line(field.x, SignatureLineY, field.x + SignatureLineLength, SignatureLineY);
        }
    }

private:
    ReportCanvas &m_canvas;
    const ReportOptions &m_options;
    const ReportClock &m_now;
    const int m_pages;
    int m_page = 1;
    TextStyle m_style;
};

// Where the table of a page fit to file ends: just below program's last row.
int FittedTableBottom(const ProgramRecord &program)
{
    int rows = 0;
    for (int v = 1; v <= VialCount; ++v) {
        if (program.usesVial(v))
            rows = v;
    }
    return RowsTop + RowHeight * (rows + 1) + TableEndMargin;
}

// h and m of a total in minutes, the hours rounded down.
std::pair<qint64, qint64> HoursAndMinutes(qint32 duration)
{
    const qint64 total = duration;
    const qint64 hours = total >= 0 ? total / 60 : -((-total + 59) / 60);
    return {hours, total - 60 * hours};
}

bool ProgramPage(PageWriter &page, const ProgramStore &store, int p)
{
    const ProgramRecord &program = store.Programs[p];
    const int tableBottom = page.fitToFile() ? FittedTableBottom(program) : TableBottom;
    if (!page.frame(tableBottom))
        return false;
    page.ruleAcross(4725);

    page.style().size = 12;
    const auto [hours, minutes] = HoursAndMinutes(program.Duration);
    page.printAt(450, 3600,
                 "Duration: " + QByteArray::number(hours) + " hours, " +
                     QByteArray::number(minutes) + " minutes.");
    page.printAt(4200, 3600, "Program Type: " + TypeText(program.Type));

    page.style().bold = true;
    page.printAt(2100, 4350, "Vials");
    page.printAt(4275, 4350, "Agitation");
    page.printAt(5700, 4350, "Duration");
    page.printAt(7425, 4350, "Temp.");
    page.printAt(8775, 4350, "Pause/Cont.");
    page.columnLines({750, 4050, 5550, 7050, 8550, 10500}, tableBottom);

    page.style().bold = false;
    for (int v = 1; v <= VialCount; ++v) {
        if (!program.usesVial(v))
            continue;
        const VialStep &step = program.Vials[v];
        const bool empty = step.Reagent == EmptyVialReagent;
        if (!empty && (step.Reagent < 1 || step.Reagent > ReagentCount))
            return false;
        const int y = RowsTop + RowHeight * v;
        page.style().colour = empty ? EmptyVialGrey : QColor(Qt::black);
        const QByteArray vial = "Vial " + PadNumber(v, 2) + ": ";
        page.printAt(1050, y,
                     vial + (empty ? QByteArray("(Empty)") : store.Reagents[step.Reagent]));
        page.printAt(4575, y, "AG" + QByteArray::number(step.Agit));
        page.printAt(5925, y, PadNumber(step.Hrs, 2) + ':' + PadNumber(step.Min, 2));
        if (step.Temp != 0)
            page.printAt(7575, y,
                         PadNumber(step.Temp, 2) + "\xB0"
                                                   "C");
        else
            page.printAt(7425, y, "H/C off");
        if (step.Pause == 1)
            page.printAt(9075, y, "Pause");
        else
            page.printAt(9150, y, "Cont.");
    }

    page.style().colour = Qt::black;
    page.style().size = 14;
    page.style().bold = false;
    page.printAt(1500, 2550, "Program " + PadNumber(p, 2));
    page.heading(1875, FitName(program.Name, true));
    if (page.fitToFile())
        page.records(program);
    return true;
}

// Whether every reagent name from 51 on is blank: the short list fits two columns.
bool ShortReagentList(const ReagentTable &reagents)
{
    for (int n = 51; n <= ReagentCount; ++n) {
        if (!FitName(reagents[n], true).isEmpty())
            return false;
    }
    return true;
}

bool ReagentPage(PageWriter &page, const ReagentTable &reagents)
{
    if (!page.frame())
        return false;
    page.columnLines({750, 5640, 10500});

    struct Columns
    {
        int columns, rows, size, left, columnWidth, top, rowHeight;
    };
    const bool twoColumns = ShortReagentList(reagents);
    if (!twoColumns)
        page.columnLines({3195, 8085});
    const Columns layout = twoColumns ? Columns{2, 25, 18, 1050, 4890, 3825, 420}
                                      : Columns{4, 50, 10, 900, 2445, 4050, 210};
    page.style().size = layout.size;
    for (int c = 0; c < layout.columns; ++c) {
        for (int r = 1; r <= layout.rows; ++r) {
            const int n = layout.rows * c + r;
            page.printAt(layout.left + layout.columnWidth * c, layout.top + layout.rowHeight * r,
                         PadNumber(n, 3) + ": " + reagents[n]);
        }
    }
    page.heading(1950, "Reagent List");
    return true;
}

} // namespace

bool DrawReport(ReportCanvas &canvas, const ProgramStore &store, const ReportOptions &options,
                const ReportClock &now)
{
    const auto [first, last] = ReportProgramRange(options);
    PageWriter page(canvas, options, now, options.programs ? last - first + 1 : 1);
    page.startSettings();
    if (!options.programs)
        return ReagentPage(page, store.Reagents);

    for (int p = first; p <= last; ++p) {
        if (p != first && !page.newPage())
            return false;
        if (!ProgramPage(page, store, p))
            return false;
    }
    return true;
}

std::pair<int, int> ReportProgramRange(const ReportOptions &options)
{
    const int first = ClampText(options.firstProgram, 1, ProgramCount);
    return {first, ClampText(options.lastProgram, first, ProgramCount)};
}
