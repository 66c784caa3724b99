/*
 * Lays a TableReport out as a ruled table and draws it page by page on a ReportCanvas.
 * TableColumnWidths settles the column widths first, measuring texts with TextMetrics.
 * DrawTableReport turns those widths into left edges and works out the vertical layout once, from
 * the number of notes, with TableRows. For each page it then draws the footer, the rules, the
 * title, the notes, the headings and that page's slice of rows. Every cell text passes through
 * OneLine and is cut to its column less the padding on both sides.
 */
#include "print/TableReport.h"

#include "print/PageFrame.h"
#include "print/PrinterCanvas.h"
#include "print/ReportCanvas.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QtMath>

#include <algorithm>

namespace {

using namespace Qt::StringLiterals;

// Page geometry in twips, within the frame the report's pages use.
constexpr int PageRight = PageFrame::Right;
constexpr int TitleY = 300;
constexpr int NotesY = 900;
constexpr int NoteSpacing = 240;
constexpr int TableBottom = PageFrame::TableBottom;
constexpr int FooterY = PageFrame::FooterY;
constexpr int FooterRuleY = PageFrame::FooterRuleY;
constexpr int RowHeight = 255;
// Between a column's line and its texts, on either side.
constexpr int CellPadding = 90;

const TextStyle TitleStyle{18, true, true};
const TextStyle HeadingStyle{10, true};
const TextStyle TextStyle10{};

// Measures and cuts texts in twips, in the font the printer canvas gives a
// style: Arial, its pixels twips.
class TextMetrics
{
public:
    explicit TextMetrics(const TextStyle &style)
        : m_metrics(ReportFont(style))
    {}

    // Rounded up, so a column sized from this width never comes out a fraction of a twip too
    // narrow for its text.
    int width(const QString &text) const { return qCeil(m_metrics.horizontalAdvance(text)); }
    // text, cut and ended by "…" where it is wider than width.
    QString cut(const QString &text, int width) const
    {
        // A negative width, from a column narrower than its two paddings, is passed on as 0.
        return m_metrics.elidedText(text, Qt::ElideRight, std::max(width, 0));
    }

private:
    QFontMetricsF m_metrics;
};

// A table's text on one line: line breaks and tabs become spaces.
QString OneLine(QString text)
{
    // Replaced before the loop so that a Windows line break becomes one space rather than two.
    text.replace(u"\r\n"_s, u" "_s);
    for (QChar &c : text) {
        if (c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    }
    return text;
}

// The width a fitted column needs for its heading and its texts.
int NeededWidth(const TableReport &report, qsizetype column, const TextMetrics &headings,
                const TextMetrics &cells)
{
    // row.value gives an empty text where a row has fewer texts than there are columns.
    int width = headings.width(OneLine(report.columns[column].heading));
    for (const QStringList &row : report.rows)
        width = std::max(width, cells.width(OneLine(row.value(column))));
    return width + 2 * CellPadding;
}

// Cuts the widest of the fitted columns down to one width, so that together
// they take room.
void ShareRoom(QList<int> &widths, QList<qsizetype> fitted, qint64 room)
{
    // Example: room 3000 and needs 500, 1500 and 2000. The 500 is at most 3000 / 3 and keeps its
    // width, leaving 2500 for two columns. The 1500 exceeds 2500 / 2, so both remaining columns
    // get 1250.
    std::sort(fitted.begin(), fitted.end(),
              [&widths](qsizetype a, qsizetype b) { return widths[a] < widths[b]; });
    qsizetype left = fitted.size();
    for (qsizetype column : fitted) {
        if (widths[column] > room / left)
            break;
        room -= widths[column];
        --left;
    }
    // The columns from the first one that did not fit onwards share what is left. left is at least
    // 1 here, because this is called only when the needs together exceed the room.
    for (qsizetype i = fitted.size() - left; i < fitted.size(); ++i)
        widths[fitted[i]] = int(room / left);
}

// The vertical positions of a page's table, below the title and the notes.
struct TableRows
{
    explicit TableRows(qsizetype notes)
        : topRule(NotesY + NoteSpacing * int(notes) + 150)
    {}

    int topRule;
    // These members are initialised in declaration order from the ones above them, so their order
    // must stay. With two notes: topRule 1530, secondRule 1605, headingsY 1725, headingRule 2025,
    // firstRowY 2085.
    int secondRule = topRule + 75;
    int headingsY = secondRule + 120;
    int headingRule = secondRule + 420;
    int firstRowY = headingRule + 60;
    // At least one row per page, even when the notes push the first row below TableBottom.
    int perPage = std::max(1, (TableBottom - firstRowY) / RowHeight);
};

} // namespace

QList<int> TableColumnWidths(const TableReport &report)
{
    const TextMetrics headings(HeadingStyle);
    const TextMetrics cells(TextStyle10);
    QList<int> widths;
    QList<qsizetype> fitted;
    qint64 given = 0;
    qint64 needed = 0;
    // A column with a positive width keeps it; any other width makes it a fitted column, measured
    // from its texts.
    for (qsizetype c = 0; c < report.columns.size(); ++c) {
        const int width = report.columns[c].width;
        if (width > 0) {
            widths.append(width);
            given += width;
        } else {
            widths.append(NeededWidth(report, c, headings, cells));
            needed += widths.last();
            fitted.append(c);
        }
    }
    // Given widths already wider than the page leave a room of 0, and ShareRoom then cuts every
    // fitted column to 0.
    const qint64 room = std::max<qint64>(0, PageRight - given);
    if (needed <= room) {
        // Integer division leaves the remainder of the spare room unused. With no fitted columns
        // this loop does not run, so it never divides by zero.
        for (qsizetype c : fitted)
            widths[c] += int((room - needed) / fitted.size());
    } else {
        ShareRoom(widths, fitted, room);
    }
    qint64 total = 0;
    for (int width : widths)
        total += width;
    // Proportional scaling: were the page 5000 twips, widths of 6000 and 4000 would become 3000
    // and 2000.
    if (total > PageRight) {
        for (int &width : widths)
            width = int(width * PageRight / total);
    }
    return widths;
}

bool DrawTableReport(ReportCanvas &canvas, const TableReport &report, const ReportClock &now)
{
    const QList<int> widths = TableColumnWidths(report);
    QList<int> lefts;
    int right = 0;
    for (int width : widths) {
        lefts.append(right);
        right += width;
    }
    const TextMetrics titleMetrics(TitleStyle);
    const TextMetrics headingMetrics(HeadingStyle);
    const TextMetrics metrics(TextStyle10);
    const auto cell = [&](qsizetype c, int y, const QString &text, const TextMetrics &m,
                          const TextStyle &style) {
        // Cut to the column less both paddings, so the text stays clear of the column lines; an
        // empty result draws nothing.
        const QString line = m.cut(OneLine(text), widths[c] - 2 * CellPadding);
        if (!line.isEmpty())
            canvas.text({lefts[c] + CellPadding, y}, line, style);
    };
    const auto rule = [&canvas](int y) {
        canvas.line({0, y}, {PageRight, y});
    };

    const TableRows table(report.notes.size());
    // Rounds up: 50 rows at 20 per page give 3 pages. No rows give 0, which is raised to 1 so that
    // the headings and the footer still print.
    const qsizetype pages =
        std::max<qsizetype>(1, (report.rows.size() + table.perPage - 1) / table.perPage);
    for (qsizetype page = 1; page <= pages; ++page) {
        // The first page is the one the canvas starts with. A refused page ends the drawing, with
        // the earlier pages already drawn.
        if (page > 1 && !canvas.newPage())
            return false;
        const QDateTime time = now();
        canvas.text({PageFrame::DateX, FooterY},
                    QLocale().toString(time.date(), QLocale::ShortFormat), TextStyle10);
        canvas.text({PageFrame::TimeX, FooterY},
                    QLocale().toString(time.time(), QLocale::ShortFormat), TextStyle10);
        const QString pageText = u"Page %1 of %2"_s.arg(page).arg(pages);
        canvas.text({(PageRight - metrics.width(pageText)) / 2, FooterY}, pageText, TextStyle10);
        rule(FooterRuleY);
        rule(TableBottom);
        rule(table.topRule);
        rule(table.secondRule);
        rule(table.headingRule);
        // Each line is drawn at its column's left edge, so the first column, whose left edge is
        // the page's, gets none.
        for (qsizetype c = 1; c < lefts.size(); ++c)
            canvas.line({lefts[c], table.secondRule}, {lefts[c], TableBottom});

        canvas.text({0, TitleY}, titleMetrics.cut(OneLine(report.title), PageRight), TitleStyle);
        for (qsizetype n = 0; n < report.notes.size(); ++n)
            canvas.text({0, NotesY + NoteSpacing * int(n)},
                        metrics.cut(OneLine(report.notes[n]), PageRight), TextStyle10);
        for (qsizetype c = 0; c < report.columns.size(); ++c)
            cell(c, table.headingsY, report.columns[c].heading, headingMetrics, HeadingStyle);

        // Example: with 20 rows per page and 45 rows, page 3 draws rows 40 to 44.
        const qsizetype first = (page - 1) * table.perPage;
        const qsizetype last = std::min(report.rows.size(), first + table.perPage);
        for (qsizetype r = first; r < last; ++r) {
            const int y = table.firstRowY + RowHeight * int(r - first);
            for (qsizetype c = 0; c < report.columns.size(); ++c)
                cell(c, y, report.rows[r].value(c), metrics, TextStyle10);
        }
    }
    return true;
}
