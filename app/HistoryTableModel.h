#pragma once

#include "history/HistoryRecord.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include <optional>

// Which records the History window shows: those of one program or reagent
// name (or of every program, or every name), of one operation, and those with
// a text in any shown column, ignoring case. What is not set lets every record
// through.
struct HistoryFilter
{
    std::optional<HistoryItemKind> kind; // Program or Reagent
    int number = 0;                      // of that kind; 0 for any
    std::optional<HistoryOperation> operation;
    QString text;

    bool operator==(const HistoryFilter &) const = default;
};

// The records of the history as the History window's table shows them: the
// shown ones newest first, a row each, with the columns of the CSV export.
class HistoryTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Time, User, Operation, Item, Name, Outcome, Digest, ColumnCount };

    explicit HistoryTableModel(QObject *parent = nullptr);

    // The records of the file in its order; the filter stays as it was.
    void setRecords(QList<HistoryRecord> records);
    void setFilter(const HistoryFilter &filter);
    const HistoryFilter &filter() const { return m_filter; }

    // Every record of the file, in its order.
    const QList<HistoryRecord> &records() const { return m_records; }
    // The index in records() of the record shown in row, or -1.
    qsizetype recordIndex(int row) const;
    // The row that shows the record of sequence number sequence, or -1.
    int rowOfSequence(qint64 sequence) const;
    // The shown records, newest first, and their texts column by column.
    QList<HistoryRecord> shownRecords() const;
    QList<QStringList> shownTexts() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    bool shows(qsizetype index) const;
    void applyFilter();

    QList<HistoryRecord> m_records;
    QList<QStringList> m_texts; // each record's column texts, on one line
    HistoryFilter m_filter;
    QList<qsizetype> m_shown; // indices into m_records, newest first
};
