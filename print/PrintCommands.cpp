#include "print/PrintCommands.h"

#include "history/HistoryContent.h"
#include "history/HistoryLog.h"
#include "print/FrmPrint.h"
#include "print/PrintJob.h"
#include "print/RecordingCanvas.h"
#include "print/RecordsDialog.h"
#include "print/TableReport.h"
#include "ui/CurrentProgramView.h"
#include "ui/Dialogs.h"

#include <QPrinter>

PrintCommands::PrintCommands(const ProgramStore &store, Dialogs &dialogs, CurrentProgramView &view,
                             HistoryLog &history, QWidget *window)
    : m_store(store)
    , m_dialogs(dialogs)
    , m_view(view)
    , m_history(history)
    , m_window(window)
    , m_clock(&QDateTime::currentDateTime)
{}

PrintCommands::~PrintCommands() = default;

QPrinter &PrintCommands::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void PrintCommands::print()
{
    open(Mode::Print);
}

void PrintCommands::printPreview()
{
    open(Mode::Preview);
}

bool PrintCommands::printTable(const TableReport &report)
{
    RecordingCanvas pages;
    const bool done = DrawTableReport(pages, report, m_clock) && PrintPages(printer(), pages);
    if (!done)
        showPrinterError();
    return done;
}

void PrintCommands::open(Mode mode)
{
    m_mode = mode;
    // After a failed job the dialog is still loaded and comes back as it was left.
    if (!m_dialog) {
        m_dialog = std::make_unique<FrmPrint>(
            m_dialogs, printer(), m_view.CurrentProgramNumber(),
            [this](const ReportOptions &options) { return runJob(options); });
    }
    if (m_dialog->exec() != FrmPrint::PrintFailed)
        m_dialog.reset();
}

bool PrintCommands::runJob(const ReportOptions &options)
{
    // Whether the pages are fit to file is the user's setting when the job is made.
    ReportOptions job = options;
    job.fitToFile = RecordsDialog::fitToFile();
    const bool preview = m_mode == Mode::Preview;
    const bool done = preview ? this->preview(job) : PrintReport(printer(), m_store, job, m_clock);
    // A print job is recorded, failed or not, before the user hears of it.
    if (!preview)
        recordJob(job, done);
    if (!done)
        showPrinterError();
    return done;
}

bool PrintCommands::preview(const ReportOptions &options)
{
    RecordingCanvas pages;
    if (!DrawReport(pages, m_store, options, m_clock))
        return false;
    // The preview asks for the pages whenever it lays them out, and again
    // when the user prints from it.
    m_dialogs.printPreview(m_window, printer(), [this, &pages](QPrinter &target) {
        if (!PrintPages(target, pages))
            showPrinterError();
    });
    return true;
}

void PrintCommands::recordJob(const ReportOptions &options, bool done)
{
    QStringList items;
    if (options.programs) {
        const auto [first, last] = ReportProgramRange(options);
        for (int p = first; p <= last; ++p)
            items.append(ItemLine(HistoryItemKind::Program, p, ProgramDigest(m_store.Programs[p])));
    } else {
        for (int n = 1; n <= ReagentCount; ++n)
            items.append(ItemLine(HistoryItemKind::Reagent, n, NameDigest(m_store.Reagents[n])));
    }
    HistoryRecord record = OperationHistoryRecord(HistoryOperation::Print, items);
    if (!done) {
        record.outcome = HistoryOutcome::Failed;
        record.reason = QStringLiteral("the printer did not take the job");
    }
    m_history.record(record);
}

void PrintCommands::showPrinterError()
{
    m_dialogs.warn(m_window, QStringLiteral("Printer Error."),
                   QStringLiteral("Unknown Printer Error."));
}
