#pragma once

#include "history/HistoryCheck.h"

#include <QWidget>

#include <functional>

class Dialogs;
class HistoryActions;
class HistoryTableModel;
class PrintCommands;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTabWidget;
class QTreeWidget;
class RecordView;
struct ProgramStore;

// The History window (File > "History..."): the records of Quenor.history,
// newest first, filtered by item, operation and text, with the check of their
// chain; the chosen record's content and its differences from other versions;
// "Restore" of a recorded program or name; the export of the shown records as
// CSV and their printout; and under "Not sent", what has not reached the
// instrument, with "Send Changed to Quenor...".
//
// The history is read when the window is shown and by reload(), never before.
class HistoryWindow : public QWidget
{
    Q_OBJECT

public:
    HistoryWindow(const ProgramStore &store, const QString &historyPath, HistoryActions &actions,
                  Dialogs &dialogs, PrintCommands &printing, QWidget *parent = nullptr);
    ~HistoryWindow() override;

    // Reads the history file again and shows it, the chosen record kept chosen.
    void reload();
    // Shows again what depends on memory and on the link: the "Not sent" list,
    // whether "Send Changed to Quenor..." can run, the differences.
    void refresh();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *buildRecordsPage();
    QWidget *buildNotSentPage();
    void applyFilter();
    void recordChosen();
    void fillNotSent();
    void restore();
    void exportCsv();
    void print();
    // Runs change on the table's records or filter; the chosen record stays
    // chosen where it is still shown.
    void keepChoice(const std::function<void()> &change);
    // The record chosen in the table (its index in the model's records), or none.
    qsizetype chosenIndex() const;
    const HistoryRecord *chosenRecord() const;
    // What the table shows, in words, for the printout.
    QStringList shownNotes() const;

    const ProgramStore &m_store;
    QString m_historyPath;
    HistoryActions &m_actions;
    Dialogs &m_dialogs;
    PrintCommands &m_printing;
    QString m_checkText;

    HistoryTableModel *m_model;
    QTabWidget *m_tabs;
    QComboBox *m_kindList;
    QLineEdit *m_numberBox;
    QComboBox *m_operationList;
    QLineEdit *m_textBox;
    QLabel *m_checkLabel;
    QTableView *m_recordTable;
    RecordView *m_recordView;
    QPushButton *m_restoreButton;
    QPushButton *m_exportButton;
    QPushButton *m_printButton;
    QLabel *m_notSentLabel;
    QTreeWidget *m_notSentList;
    QPushButton *m_sendChangedButton;
};
