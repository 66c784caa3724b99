#pragma once

#include "history/HistoryRecord.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QLabel;
class QTableWidget;
struct ProgramStore;

// Whether record holds a program or a reagent name that Quenor can put back
// into memory: a number Quenor has, and content it can read.
bool CanRestore(const HistoryRecord &record);

// The History window's view of one record: its content (a program as the
// printout's vial table, a reagent name as its text, an operation as its
// items) and its differences, field by field, from another version of the same
// item: the version before it in the history, the one in memory now, or the
// one Quenor.ini holds now.
class RecordView : public QWidget
{
    Q_OBJECT

public:
    // The versions to compare with, in the order of the drop-down.
    enum class Version { Before, Memory, StoreFile };

    RecordView(const ProgramStore &store, QWidget *parent = nullptr);

    // Shows records[index] (none for -1); the version before it is the last
    // record of the same item with content ahead of it in records.
    void showRecord(const QList<HistoryRecord> &records, qsizetype index);
    // Works the differences out again, with what memory and Quenor.ini hold now.
    void refresh();

private:
    void showContent(const HistoryRecord &record);
    void showProgram(const HistoryRecord &record);
    void showOperation(const HistoryRecord &record);
    void showDifferences();
    // The content of the chosen version of the record's item, or a note that
    // says why there is none.
    bool otherVersion(const HistoryRecord &record, QString &content, QString &note) const;
    void showText(QLabel *label, const QString &text);

    const ProgramStore &m_store;
    QList<HistoryRecord> m_records;
    qsizetype m_index = -1;

    QLabel *m_heading;
    QLabel *m_summary;
    QTableWidget *m_contentTable;
    QComboBox *m_versionList;
    QLabel *m_differenceNote;
    QTableWidget *m_differenceTable;
};
