#pragma once

#include "app/CompareCommands.h"

#include <QDialog>

class PrintCommands;
class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;

// The result of a comparison: every item compared, the same or different,
// the differences field by field with this PC's value beside the other
// copy's, and which copy changed since the two last agreed. Items chosen in
// it are taken from the other copy into this PC, or (from the instrument)
// sent to it.
class CompareWindow : public QDialog
{
    Q_OBJECT

public:
    CompareWindow(CompareResult result, CompareCommands &commands, const ProgramStore &store,
                  PrintCommands &printing, QWidget *parent = nullptr);
    ~CompareWindow() override;

private:
    void fill();
    void selectionChanged();
    void take();
    void send();
    // The lines shown, as a printed table.
    void print();
    // The programs and reagents of the chosen lines.
    std::pair<QList<int>, QList<int>> chosen() const;
    // The items compared, compared again with this PC as it now is.
    void compareAgain();

    CompareResult m_result;
    CompareCommands &m_commands;
    const ProgramStore &m_store;
    PrintCommands &m_printing;

    QLabel *m_summary;
    QCheckBox *m_differencesOnly;
    QTreeWidget *m_items;
    QPushButton *m_takeButton;
    QPushButton *m_sendButton;
    QPushButton *m_printButton;
    QPushButton *m_closeButton;
};
