/*
 * Shows one history record in two side-by-side frames: its content on the left and, on the right,
 * its field-by-field differences from another version of the same program or reagent. showRecord
 * keeps a copy of the record list and the chosen index, and refresh redraws the content and then
 * the differences. Choosing another entry in the version drop-down redraws only the differences.
 * otherVersion supplies the content to compare with: an earlier record in the list, the store in
 * memory, or a fresh read of Quenor.ini. Both sides must parse before differences are worked out,
 * and CanRestore applies the same number-range and parse checks to a single record.
 */
#include "app/RecordView.h"

#include "app/EditorTexts.h"
#include "history/Differences.h"
#include "history/HistoryContent.h"
#include "store/IniFile.h"
#include "store/StoreFile.h"
#include "store/Win1252.h"
#include "ui/Controls.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTableWidget>

namespace {

using namespace Qt::StringLiterals;

const QColor EmptyVialGrey(100, 100, 100);

// Builds a read-only table whose clicks select whole rows, with no row headers and each row one
// text line plus 4 pixels high.
QTableWidget *MakeTable(const char *name, const QString &accessibleName, QWidget *parent)
{
    auto *table = MakeControl<QTableWidget>(name, parent);
    table->setAccessibleName(accessibleName);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 4);
    table->horizontalHeader()->setHighlightSections(false);
    return table;
}

// Replaces the table's items, headings and size. Each row gets at most one cell per heading, so
// extra texts in a row are dropped and a short row leaves its last cells without items.
void SetRows(QTableWidget *table, const QStringList &headings, const QList<QStringList> &rows)
{
    table->clear();
    table->setColumnCount(int(headings.size()));
    table->setHorizontalHeaderLabels(headings);
    table->setRowCount(int(rows.size()));
    for (qsizetype r = 0; r < rows.size(); ++r) {
        for (qsizetype c = 0; c < rows[r].size() && c < headings.size(); ++c)
            table->setItem(int(r), int(c), new QTableWidgetItem(rows[r][c]));
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
}

// "Duration: 2 hours, 15 minutes.", the hours rounded down, as the printout says it.
QString DurationLine(qint32 duration)
{
    const qint64 total = duration;
    // Negative totals round toward minus infinity so the minutes stay between 0 and 59: -75 gives
    // hours -((75 + 59) / 60) = -2 and minutes -75 + 120 = 45, while 135 gives 2 and 15.
    const qint64 hours = total >= 0 ? total / 60 : -((-total + 59) / 60);
    return u"Duration: %1 hours, %2 minutes."_s.arg(hours).arg(total - 60 * hours);
}

// The texts of vial v's row in the printout.
QStringList VialRow(const ReagentTable &reagents, const VialStep &step, int v)
{
    const QByteArray vial = "Vial " + PadNumber(v, 2) + ": ";
    // The empty-vial reagent number shows as "(Empty)" instead of a name. A temperature of 0 shows
    // as the heater/cooler off, and only a pause value of 1 counts as a pause.
    const bool empty = step.Reagent == EmptyVialReagent;
    return {FromWin1252(vial + (empty ? QByteArray("(Empty)")
                                      : FitName(ReagentName(reagents, step.Reagent), true))),
            u"AG"_s + QString::number(step.Agit),
            FromWin1252(PadNumber(step.Hrs, 2) + ':' + PadNumber(step.Min, 2)),
            step.Temp != 0 ? FromWin1252(PadNumber(step.Temp, 2)) + u"\u00B0C"_s : u"H/C off"_s,
            step.Pause == 1 ? u"Pause"_s : u"Cont."_s};
}

bool KnownItem(const HistoryRecord &record)
{
    // Only programs and reagents with a number inside the store's range count; an operation, or
    // any kind the switch does not list, gives false.
    switch (record.kind) {
    case HistoryItemKind::Program:
        return record.number >= 1 && record.number <= ProgramCount;
    case HistoryItemKind::Reagent:
        return record.number >= 1 && record.number <= ReagentCount;
    case HistoryItemKind::Operation:
        break;
    }
    return false;
}

// Whether content is one of kind Quenor can read back.
bool Readable(HistoryItemKind kind, const QString &content)
{
    // Every kind but a program, operations included, is tested as a reagent name.
    return kind == HistoryItemKind::Program ? ProgramFromContent(content).has_value()
                                            : NameFromContent(content).has_value();
}

QString VersionHeading(RecordView::Version version)
{
    // The heading of the differences table's third column, one for each drop-down entry.
    switch (version) {
    case RecordView::Version::Before:
        return u"Before it"_s;
    case RecordView::Version::Memory:
        return u"In memory"_s;
    case RecordView::Version::StoreFile:
        return u"In Quenor.ini"_s;
    }
    return {};
}

} // namespace

bool CanRestore(const HistoryRecord &record)
{
    // The empty-content test comes before any parse; a record passes only with a known number and
    // content that parses as its kind.
    return KnownItem(record) && !record.content.isEmpty() && Readable(record.kind, record.content);
}

RecordView::RecordView(const ProgramStore &store, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
{
    QGroupBox *contentFrame = MakeFrame("frameContent", u"Content"_s, this);
    m_heading = MakeLabel("lblRecord", QString(), contentFrame);
    m_heading->setTextFormat(Qt::PlainText);
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    m_summary = MakeLabel("lblContent", QString(), contentFrame);
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_contentTable = MakeTable("lsContent", u"Content"_s, contentFrame);
    auto *contentRows = MakeRows(contentFrame);
    contentRows->addWidget(m_heading);
    contentRows->addWidget(m_summary);
    contentRows->addWidget(m_contentTable, 1);

    QGroupBox *differenceFrame = MakeFrame("frameDifferences", u"Differences"_s, this);
    QLabel *versionLabel = MakeLabel("lblCompare", u"Compare with:"_s, differenceFrame);
    m_versionList = MakeControl<QComboBox>("cbCompare", differenceFrame);
    // These entries must stay in the order of Version, since the current index is cast straight to
    // it.
    m_versionList->addItems(
        {u"the version before it"_s, u"in memory now"_s, u"in Quenor.ini now"_s});
    LabelFor(versionLabel, m_versionList);
    m_differenceNote = MakeLabel("lblDifferences", QString(), differenceFrame);
    m_differenceNote->setTextFormat(Qt::PlainText);
    m_differenceNote->setWordWrap(true);
    m_differenceTable = MakeTable("lsDifferences", u"Differences"_s, differenceFrame);
    auto *versionRow = MakeRow();
    versionRow->addWidget(versionLabel);
    versionRow->addWidget(m_versionList);
    versionRow->addStretch();
    auto *differenceRows = MakeRows(differenceFrame);
    differenceRows->addLayout(versionRow);
    differenceRows->addWidget(m_differenceNote);
    differenceRows->addWidget(m_differenceTable, 1);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(contentFrame, 1);
    layout->addWidget(differenceFrame, 1);

    // Choosing another version redraws only the differences; the content frame keeps what it
    // shows.
    connect(m_versionList, &QComboBox::currentIndexChanged, this, &RecordView::showDifferences);
    // Starts in the no-record state, which also disables the version drop-down.
    showRecord({}, -1);
}

void RecordView::showRecord(const QList<HistoryRecord> &records, qsizetype index)
{
    m_records = records;
    // An index outside records becomes -1, so refresh and showDifferences only index m_records
    // when the index points into it.
    m_index = index >= 0 && index < records.size() ? index : -1;
    refresh();
}

void RecordView::refresh()
{
    if (m_index < 0) {
        m_heading->setText(u"No record chosen."_s);
        showText(m_summary, QString());
        SetRows(m_contentTable, {}, {});
        m_contentTable->hide();
    } else {
        showContent(m_records[m_index]);
    }
    // Runs in both cases, so the difference frame is cleared or worked out again with what memory
    // and Quenor.ini hold now.
    showDifferences();
}

void RecordView::showText(QLabel *label, const QString &text)
{
    label->setText(text);
    // An empty text hides the label so the layout closes its gap.
    label->setVisible(!text.isEmpty());
}

void RecordView::showContent(const HistoryRecord &record)
{
    QString heading = RecordItemText(record);
    // When RecordItemText gives nothing, the operation's text stands in as the heading; otherwise
    // the item text and the record's name are joined.
    heading = heading.isEmpty() ? OperationText(record.operation) : heading + u": "_s + record.name;
    m_heading->setText(heading + u" ("_s + OperationText(record.operation) + u", "_s +
                       RecordTimeText(record) + u')');
    // The table is emptied and hidden first; only the program and operation branches show it
    // again.
    SetRows(m_contentTable, {}, {});
    m_contentTable->hide();
    if (record.content.isEmpty()) {
        showText(m_summary, u"The record holds no content."_s);
        return;
    }
    switch (record.kind) {
    case HistoryItemKind::Program:
        showProgram(record);
        return;
    case HistoryItemKind::Reagent:
        if (const auto name = NameFromContent(record.content))
            showText(m_summary, u"Name: \""_s + FromWin1252(FitName(*name, true)) + u'"');
        else
            showText(m_summary,
                     u"The content is not a reagent name Quenor can read: "_s + record.content);
        return;
    case HistoryItemKind::Operation:
        showOperation(record);
        return;
    }
}

void RecordView::showProgram(const HistoryRecord &record)
{
    const std::optional<ProgramRecord> program = ProgramFromContent(record.content);
    // Content that does not parse is listed raw, one line per row, so the user still sees what the
    // record holds.
    if (!program) {
        showText(m_summary, u"The content is not a program Quenor can read:"_s);
        QList<QStringList> lines;
        for (const QString &line : ContentLines(record.content))
            lines.append({line});
        SetRows(m_contentTable, {u"Line"_s}, lines);
        m_contentTable->show();
        return;
    }
    showText(m_summary, u"Name: \""_s + FromWin1252(FitName(program->Name, true)) +
                            u"\"    Program Type: "_s + FromWin1252(TypeText(program->Type)) +
                            u"    "_s + DurationLine(program->Duration));
    QList<QStringList> rows;
    // Unused vials are skipped, so a row number is not a vial number; this list keeps, row by row,
    // whether the row is an empty vial, for the greying below.
    QList<bool> empty;
    for (int v = 1; v <= VialCount; ++v) {
        if (!program->usesVial(v))
            continue;
        rows.append(VialRow(m_store.Reagents, program->Vials[v], v));
        empty.append(program->Vials[v].Reagent == EmptyVialReagent);
    }
    SetRows(m_contentTable,
            {u"Vials"_s, u"Agitation"_s, u"Duration"_s, u"Temp."_s, u"Pause/Cont."_s}, rows);
    // VialRow returns five texts for the five headings, so every row has an item in each column
    // for item() to return.
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (!empty[r])
            continue;
        for (int c = 0; c < m_contentTable->columnCount(); ++c)
            m_contentTable->item(int(r), c)->setForeground(EmptyVialGrey);
    }
    m_contentTable->show();
}

void RecordView::showOperation(const HistoryRecord &record)
{
    QList<QStringList> rows;
    for (const QString &line : ContentLines(record.content)) {
        // Each line splits at its first '=': the text before it is the item and the rest is
        // shortened by ShortDigest. A line with no '=' has equals -1, so left(-1) keeps the whole
        // line as the item and the digest is taken of an empty string.
        const qsizetype equals = line.indexOf(u'=');
        rows.append(
            {line.left(equals), ShortDigest(equals < 0 ? QString() : line.mid(equals + 1))});
    }
    // One row reads "1 item:", while any other count, such as 3, reads "3 items:".
    showText(m_summary, rows.size() == 1 ? u"1 item:"_s : u"%1 items:"_s.arg(rows.size()));
    SetRows(m_contentTable, {u"Item"_s, u"Digest"_s}, rows);
    m_contentTable->show();
}

bool RecordView::otherVersion(const HistoryRecord &record, QString &content, QString &note) const
{
    // The drop-down's index picks the version, by the order of its entries.
    const auto version = Version(m_versionList->currentIndex());
    const bool program = record.kind == HistoryItemKind::Program;
    const int n = record.number;
    if (version == Version::Before) {
        // Walks back from the record just before this one, so the nearest earlier record of the
        // same kind and number that holds content wins; the caller checks afterward whether that
        // content parses.
        for (qsizetype i = m_index - 1; i >= 0; --i) {
            const HistoryRecord &earlier = m_records[i];
            if (earlier.kind == record.kind && earlier.number == n && !earlier.content.isEmpty()) {
                content = earlier.content;
                note = u"The version before it: record %1, %2 (%3)."_s.arg(earlier.sequence)
                           .arg(RecordTimeText(earlier), OperationText(earlier.operation));
                return true;
            }
        }
        note = u"The history holds no earlier version of %1."_s.arg(RecordItemText(record));
        return false;
    }
    // Memory and the file are indexed by number, so a number outside the store's range stops here.
    if (!KnownItem(record)) {
        note = u"Quenor holds no %1."_s.arg(RecordItemText(record));
        return false;
    }
    if (version == Version::Memory) {
        // Memory is turned into content by the same functions that records hold, so both sides are
        // parsed alike; the note stays empty.
        content = program ? ProgramContent(m_store.Programs[n]) : NameContent(m_store.Reagents[n]);
        return true;
    }
    // The file is opened anew on each call, so the comparison follows what it holds on disk now.
    IniFile ini(StoreFileName(m_store.AppPath));
    if (!ini.FileOk()) {
        note = u"Quenor.ini could not be read."_s;
        return false;
    }
    if (program) {
        ProgramRecord stored;
        // Only this program's own section is loaded, into a fresh record.
        LoadProgram(stored, ini, ProgramSectionName(n));
        content = ProgramContent(stored);
    } else {
        ReagentTable names;
        // All reagent names are loaded so that name n can be taken from them.
        LoadReagents(names, ini);
        content = NameContent(names[n]);
    }
    return true;
}

void RecordView::showDifferences()
{
    SetRows(m_differenceTable, {}, {});
    m_differenceTable->hide();
    // Only program and reagent records have versions; with no record, or an operation, the
    // drop-down is disabled.
    const bool item = m_index >= 0 && m_records[m_index].kind != HistoryItemKind::Operation;
    m_versionList->setEnabled(item);
    if (!item) {
        showText(m_differenceNote,
                 m_index < 0 ? QString() : u"An operation has no versions to compare."_s);
        return;
    }
    const HistoryRecord &record = m_records[m_index];
    // Checked before the other version is fetched, so a record that cannot be parsed never opens
    // Quenor.ini.
    if (record.content.isEmpty() || !Readable(record.kind, record.content)) {
        showText(m_differenceNote, u"The record holds nothing to compare."_s);
        return;
    }
    QString other;
    QString note;
    if (!otherVersion(record, other, note)) {
        showText(m_differenceNote, note);
        return;
    }
    // Both contents have passed Readable by here, so the parses dereferenced below hold values.
    if (!Readable(record.kind, other)) {
        showText(m_differenceNote, note + u" It holds nothing Quenor can compare."_s);
        return;
    }
    // Program differences are also given the reagent names in memory.
    const QList<FieldDifference> differences =
        record.kind == HistoryItemKind::Program
            ? ProgramDifferences(*ProgramFromContent(record.content), *ProgramFromContent(other),
                                 &m_store.Reagents)
            : NameDifferences(*NameFromContent(record.content), *NameFromContent(other));
    if (differences.isEmpty()) {
        // The note, when there is one, comes before "No differences." with a space between them.
        showText(m_differenceNote,
                 (note.isEmpty() ? QString() : note + u' ') + u"No differences."_s);
        return;
    }
    showText(m_differenceNote, note);
    QList<QStringList> rows;
    for (const FieldDifference &difference : differences)
        rows.append({difference.field, difference.before, difference.after});
    // The third column is headed by the version chosen now.
    SetRows(m_differenceTable,
            {u"Field"_s, u"This record"_s, VersionHeading(Version(m_versionList->currentIndex()))},
            rows);
    m_differenceTable->show();
}
