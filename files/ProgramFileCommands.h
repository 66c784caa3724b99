#pragma once

#include <QString>

class CurrentProgramView;
class Dialogs;
class HistoryLog;
class QWidget;
struct ProgramStore;

// The File menu's "Export Program..." and "Import Program...": the current
// program to a program file and a program file into the current program,
// with their file dialogs, question and messages. Only the store in memory
// changes; Quenor.ini is not written. Every export and import, and every one
// that failed, is recorded in the history.
class ProgramFileCommands
{
public:
    // window: the main window, owner of the dialogs and messages.
    ProgramFileCommands(ProgramStore &store, Dialogs &dialogs, CurrentProgramView &view,
                        HistoryLog &history, QWidget *window);

    void exportProgram();
    void importProgram();

    // The filter of both file dialogs.
    static QString fileFilter() { return QStringLiteral("Text (*.txt)"); }

private:
    ProgramStore &m_store;
    Dialogs &m_dialogs;
    CurrentProgramView &m_view;
    HistoryLog &m_history;
    QWidget *m_window;
    // Both file dialogs open on the file chosen last, as one dialog would.
    QString m_lastFileName;
};
