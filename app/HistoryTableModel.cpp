/*
 * Presents history records as a filtered table with the newest first. setRecords stores the
 * records and works out each one's column texts once, with line breaks turned into spaces. Both
 * setRecords and setFilter rebuild m_shown, a list of indices into m_records, inside one model
 * reset, so views never see the records and the shown indices out of step. A row reaches its
 * record only through m_shown, which recordIndex, rowOfSequence, data and the shown lists all
 * read.
 */
#include "app/HistoryTableModel.h"

#include "history/HistoryCsv.h"

#include <QBrush>
#include <QColor>

namespace {

using namespace Qt::StringLiterals;

// A record's texts as the table shows them, a line each.
QStringList ColumnTexts(const HistoryRecord &record)
{
    QStringList texts = HistoryColumnTexts(record);
    for (QString &text : texts) {
        // The CRLF pair is replaced first so it becomes one space; replacing \r and \n separately
        // would give two spaces.
        text.replace(u"\r\n"_s, u" "_s);
        text.replace(u'\r', u' ');
        text.replace(u'\n', u' ');
    }
    return texts;
}

// The entries of all at indices, in their order.
template<typename T> QList<T> Shown(const QList<T> &all, const QList<qsizetype> &indices)
{
    QList<T> shown;
    shown.reserve(indices.size());
    for (qsizetype index : indices)
        shown.append(all[index]);
    return shown;
}

} // namespace

HistoryTableModel::HistoryTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

void HistoryTableModel::setRecords(QList<HistoryRecord> records)
{
    beginResetModel();
    m_records = std::move(records);
    m_texts.clear();
    m_texts.reserve(m_records.size());
    // m_texts stays parallel to m_records, index for index, which shows() and data() depend on.
    for (const HistoryRecord &record : std::as_const(m_records))
        m_texts.append(ColumnTexts(record));
    applyFilter();
    endResetModel();
}

void HistoryTableModel::setFilter(const HistoryFilter &filter)
{
    if (filter == m_filter)
        return;
    beginResetModel();
    m_filter = filter;
    applyFilter();
    endResetModel();
}

void HistoryTableModel::applyFilter()
{
    m_shown.clear();
    // Walking back from the last record makes row 0 the newest, since records come in file order;
    // with no filter, three records give m_shown = {2, 1, 0}.
    for (qsizetype i = m_records.size() - 1; i >= 0; --i) {
        if (shows(i))
            m_shown.append(i);
    }
}

bool HistoryTableModel::shows(qsizetype index) const
{
    const HistoryRecord &record = m_records[index];
    // The number is tested only when a kind is set, and 0 lets every item of that kind through;
    // with kind Program and number 5, a reagent record and a record of program 7 are both dropped.
    if (m_filter.kind && (record.kind != *m_filter.kind ||
                          (m_filter.number != 0 && record.number != m_filter.number)))
        return false;
    if (m_filter.operation && record.operation != *m_filter.operation)
        return false;
    // The text search runs over the flattened texts, so a phrase that a line break splits in the
    // record still matches with a space in its place.
    if (m_filter.text.isEmpty())
        return true;
    for (const QString &text : m_texts[index]) {
        if (text.contains(m_filter.text, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

qsizetype HistoryTableModel::recordIndex(int row) const
{
    // A row outside the shown range gives -1, which data() turns into an empty value.
    return row >= 0 && row < m_shown.size() ? m_shown[row] : -1;
}

int HistoryTableModel::rowOfSequence(qint64 sequence) const
{
    for (qsizetype row = 0; row < m_shown.size(); ++row) {
        if (m_records[m_shown[row]].sequence == sequence)
            return int(row);
    }
    return -1;
}

QList<HistoryRecord> HistoryTableModel::shownRecords() const
{
    return Shown(m_records, m_shown);
}

QList<QStringList> HistoryTableModel::shownTexts() const
{
    return Shown(m_texts, m_shown);
}

int HistoryTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

int HistoryTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant HistoryTableModel::data(const QModelIndex &index, int role) const
{
    const qsizetype record = recordIndex(index.row());
    if (record < 0 || index.column() < 0 || index.column() >= ColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_texts[record][index.column()];
    case Qt::ToolTipRole:
        // The whole digest, and an outcome too long for its column.
        if (index.column() == Digest)
            return m_records[record].contentDigest;
        if (index.column() == Outcome)
            return RecordOutcomeText(m_records[record]);
        return {};
    case Qt::ForegroundRole:
        // Any outcome other than Done paints the whole row dark red.
        if (m_records[record].outcome != HistoryOutcome::Done)
            return QBrush(QColor(160, 0, 0));
        return {};
    default:
        return {};
    }
}

QVariant HistoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ColumnCount)
        return {};
    return HistoryColumns()[section];
}
