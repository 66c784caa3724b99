/*
 * Runs the File menu's program export and import: a file dialog, the read or write in ProgramFile,
 * a history record for each attempt, then a message. Both commands store the chosen file name
 * before anything else, so the next dialog opens on it even after a failure. Import asks first and
 * changes program p only when ReadProgramFile returns a whole record, then redraws the view.
 */
#include "files/ProgramFileCommands.h"

#include "files/ProgramFile.h"
#include "history/HistoryContent.h"
#include "history/HistoryLog.h"
#include "store/ProgramStore.h"
#include "store/Win1252.h"
#include "ui/CurrentProgramView.h"
#include "ui/Dialogs.h"

#include <QDir>

namespace {

// "Program05 (\"Decalcify\")": the program as the messages name it.
QString ProgramAndName(const ProgramStore &store, int p)
{
    return QStringLiteral("Program%1 (\"%2\")")
        .arg(QString::fromLatin1(PadNumber(p, 2)),
             FromWin1252(FitName(store.Programs[p].Name, true)));
}

QString ImportQuestion(const ProgramStore &store, int p)
{
    return ProgramAndName(store, p) +
           QStringLiteral(" will be overwritten. Are you sure?\r\n\r\n"
                          "Please note: If you import a program file from another person, make "
                          "sure you have the same reagent list.\r\n"
                          "Otherwise the Reagent designations of the imported Program may be "
                          "wrong or exchanged.");
}

QString ExportFailure(const QString &fileName, const ProgramFileError &error)
{
    return QStringLiteral("The file \"%1\" could not be written: %2")
        .arg(QDir::toNativeSeparators(fileName), error.reason);
}

} // namespace

ProgramFileCommands::ProgramFileCommands(ProgramStore &store, Dialogs &dialogs,
                                         CurrentProgramView &view, HistoryLog &history,
                                         QWidget *window)
    : m_store(store)
    , m_dialogs(dialogs)
    , m_view(view)
    , m_history(history)
    , m_window(window)
{}

void ProgramFileCommands::exportProgram()
{
    const QString fileName = m_dialogs.saveFileName(
        m_window, QStringLiteral("Export Program File..."), m_lastFileName, fileFilter());
    if (fileName.isEmpty())
        return;
    m_lastFileName = fileName;

    const QString title = QStringLiteral("Export Program");
    const int p = m_view.CurrentProgramNumber();
    // The record is built from the store before the write; a failure only adds the outcome and the
    // file system's reason to it.
    HistoryRecord record = ProgramHistoryRecord(HistoryOperation::Export, p, m_store.Programs[p]);
    const auto error = WriteProgramFile(m_store, p, fileName);
    if (error) {
        record.outcome = HistoryOutcome::Failed;
        record.reason = error->reason;
    }
    // Whatever the outcome, the history gets the record before any message is shown.
    m_history.record(record);
    if (error) {
        m_dialogs.warn(m_window, title, ExportFailure(fileName, *error));
        return;
    }
    m_dialogs.inform(m_window, title,
                     ProgramAndName(m_store, p) + QStringLiteral(" has been saved."));
}

void ProgramFileCommands::importProgram()
{
    const QString fileName = m_dialogs.openFileName(
        m_window, QStringLiteral("Import Program File..."), m_lastFileName, fileFilter());
    if (fileName.isEmpty())
        return;
    m_lastFileName = fileName;

    const int p = m_view.CurrentProgramNumber();
    // Declining the question ends the import with no history record and the store untouched.
    if (!m_dialogs.ask(m_window, QStringLiteral("Import File"), ImportQuestion(m_store, p)))
        return;

    // All or nothing: program p changes only when the whole file is sound.
    const std::optional<ProgramRecord> program = ReadProgramFile(fileName);
    if (!program) {
        HistoryRecord record =
            ProgramHistoryRecord(HistoryOperation::Import, p, m_store.Programs[p]);
        // A failed import still names program p, but the record carries no content or digest,
        // since nothing was taken from the file.
        record.content.clear();
        record.contentDigest.clear();
        record.outcome = HistoryOutcome::Failed;
        record.reason = QStringLiteral("not a valid program file");
        m_history.record(record);
        m_dialogs.warn(m_window, QStringLiteral("Import Program"),
                       QStringLiteral("This is not a valid Program File."));
        return;
    }
    // A change like an edit: it reaches Quenor.ini when the program is next sent.
    m_store.Programs[p] = *program;
    // The record holds the imported program, not the one it replaced.
    m_history.record(ProgramHistoryRecord(HistoryOperation::Import, p, *program));
    m_view.showCurrentProgram();
}
