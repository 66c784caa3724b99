#pragma once

#include "print/Report.h"

#include <memory>

class CurrentProgramView;
class Dialogs;
class FrmPrint;
class HistoryLog;
class QPrinter;
class QWidget;
struct ProgramStore;
struct TableReport;

// The File menu's "Print..." and "Print Preview...": both open the print
// dialog, whose OK prints the report or shows it in the preview, from which
// it can be printed too. Holds the printer Print Setup chose for the rest of
// the run, and the dialog while a failed job keeps it loaded. Every print job
// is recorded in the history: which programs or the list, and the digest of
// each program printed.
class PrintCommands
{
public:
    // window: the main window, owner of the preview and of the messages.
    PrintCommands(const ProgramStore &store, Dialogs &dialogs, CurrentProgramView &view,
                  HistoryLog &history, QWidget *window);
    ~PrintCommands();

    void print();
    void printPreview();
    // Prints a table (the History window's records, a comparison) on the
    // printer Print Setup chose, as the report's job prints: drawn completely
    // first, then sent page by page. A failure cancels the document and says
    // so; false then.
    bool printTable(const TableReport &report);

    // The clock the page footers read; the system clock unless a test sets one.
    void setClock(ReportClock clock) { m_clock = std::move(clock); }
    // The printer of every job, created on first use.
    QPrinter &printer();
    // The print dialog while it is loaded (shown, or kept after a failed job).
    FrmPrint *dialog() const { return m_dialog.get(); }

private:
    enum class Mode { Print, Preview };
    void open(Mode mode);
    bool runJob(const ReportOptions &options);
    bool preview(const ReportOptions &options);
    void showPrinterError();
    // Records the print job of options, done or failed.
    void recordJob(const ReportOptions &options, bool done);

    const ProgramStore &m_store;
    Dialogs &m_dialogs;
    CurrentProgramView &m_view;
    HistoryLog &m_history;
    QWidget *m_window;
    ReportClock m_clock;
    Mode m_mode = Mode::Print;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<FrmPrint> m_dialog;
};
