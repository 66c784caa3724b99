#pragma once

#include "history/Comparison.h"
#include "store/ProgramStore.h"

#include <QList>
#include <QString>

#include <functional>

#include <memory>

class CompareWindow;
class CurrentProgramView;
class Dialogs;
class HistoryLog;
class InstrumentTransfer;
class PrintCommands;
class QWidget;
class TransferView;

// What the comparison window shows: this PC's copy beside another, item by item.
struct CompareResult
{
    enum class Source { Quenor, File };
    Source source = Source::Quenor;
    QString otherName;           // "Quenor", or the file's name
    ProgramStore other;          // the other copy, as far as it was read
    QList<ItemComparison> items; // the items compared
    QString stopped; // where a compare that did not complete stopped, and why; empty when complete
};

// File > "Compare with Quenor..." and "Compare with File...": the other copy
// read without changing anything on this PC, and the window that shows what
// differs, from which items are taken into this PC or sent to the
// instrument. Also the check before a send that overwrites programs: whether
// the instrument holds programs other than this PC last read or sent.
class CompareCommands
{
public:
    // canSend: whether a send can run now; send: runs the send of the names
    // and programs given, as the main window runs every transfer.
    CompareCommands(ProgramStore &store, InstrumentTransfer &transfer, HistoryLog &history,
                    Dialogs &dialogs, TransferView &view, CurrentProgramView &current,
                    PrintCommands &printing, QWidget *window, std::function<bool()> canSend,
                    std::function<void(const QList<int> &, const QList<int> &)> send);
    ~CompareCommands();

    // Reads the instrument's names and programs into a scratch copy (with the
    // progress window, time left and Cancel of a whole read) and shows what
    // differs. Nothing on this PC changes; the comparison and its result are
    // recorded in the history.
    void compareWithQuenor();
    // Asks for a program file or another store file and shows what differs:
    // a program file beside the current program, a store file beside every
    // program and name.
    void compareWithFile();

    // Before programs are sent over the instrument's: reads those of them this
    // PC last read or sent (the history knows what they were then) and, when
    // the instrument holds any of them otherwise now, names them and offers to
    // compare first. True when the send may go on.
    bool mayOverwrite(const QList<int> &programs, const QString &title);

    // The window's actions on the items chosen in it.
    void takeFromOther(const CompareResult &result, const QList<int> &programs,
                       const QList<int> &reagents);
    void sendToQuenor(const QList<int> &programs, const QList<int> &reagents);
    bool canSend() const { return m_canSend(); }
    // The items compared again: this PC as it now is beside other.
    QList<ItemComparison> compareAgain(const ProgramStore &other, const ComparedItems &items) const;

    // The window of the last comparison, while it is open.
    CompareWindow *window() const { return m_window.get(); }

private:
    void show(CompareResult result);
    LastAgreed lastAgreed() const;

    ProgramStore &m_store;
    InstrumentTransfer &m_transfer;
    HistoryLog &m_history;
    Dialogs &m_dialogs;
    TransferView &m_view;
    CurrentProgramView &m_current;
    PrintCommands &m_printing;
    QWidget *m_parent;
    std::function<bool()> m_canSend;
    std::function<void(const QList<int> &, const QList<int> &)> m_send;
    std::unique_ptr<CompareWindow> m_window;
    QString m_lastFileName;
};
