#pragma once

#include "store/ProgramStore.h"

#include <QByteArray>

// What the History window asks of the main window, which implements it.
class HistoryActions
{
public:
    virtual ~HistoryActions() = default;

    // Puts a recorded version of program p, or of reagent name n, into memory
    // as an unsent change (as an import does), records the restore in the
    // history and shows the item again. It is sent like any edit.
    virtual void restoreProgram(int p, const ProgramRecord &program) = 0;
    virtual void restoreName(int n, const QByteArray &name) = 0;

    // Whether "Send Changed to Quenor..." can run now: the instrument is
    // connected and no transfer runs.
    virtual bool canSendChanged() const = 0;
    // "Send Changed to Quenor...": sends what has not reached the instrument,
    // in one operation, with its question, progress window and report.
    virtual void sendChanged() = 0;
};
