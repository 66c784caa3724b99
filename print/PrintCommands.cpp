#include "print/PrintCommands.h"

#include "print/FrmPrint.h"
#include "print/PrintJob.h"
#include "print/RecordingCanvas.h"
#include "ui/CurrentProgramView.h"
#include "ui/Dialogs.h"

#include <QPrinter>

PrintCommands::PrintCommands(const ProgramStore &store, Dialogs &dialogs, CurrentProgramView &view,
                             QWidget *window)
    : m_store(store)
    , m_dialogs(dialogs)
    , m_view(view)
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
    const bool done = m_mode == Mode::Preview ? preview(options)
                                              : PrintReport(printer(), m_store, options, m_clock);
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

void PrintCommands::showPrinterError()
{
    m_dialogs.warn(m_window, QStringLiteral("Printer Error."),
                   QStringLiteral("Unknown Printer Error."));
}
