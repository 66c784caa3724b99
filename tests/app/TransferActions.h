#pragma once

#include "MainWindowFixture.h"

// The single transfers as a user starts them in the main window: program 5
// read, or edited and sent (answering the question with Yes); reagent 3 read,
// renamed "Saline" and sent; all reagent names read.
enum class TransferAction { ReadProgram, SendProgram, ReadReagent, ReadAll, SendReagent };

inline void StartTransfer(MainWindowFixture &f, TransferAction action)
{
    switch (action) {
    case TransferAction::ReadProgram:
        f.showProgram(5);
        f.click("cmdReadProgram");
        break;
    case TransferAction::SendProgram:
        f.showProgram(5);
        f.type("txtProgramName", QStringLiteral("!"));
        f.dialogs().answer(Dialogs::Answer::Yes);
        f.click("cmdSendProgram");
        break;
    case TransferAction::ReadReagent:
        f.clickTab(1);
        f.erase("txtRead");
        f.type("txtRead", QStringLiteral("3"));
        f.click("cmdReadReagents");
        break;
    case TransferAction::ReadAll:
        f.clickTab(1);
        f.click("cmdReadAllReagents");
        break;
    case TransferAction::SendReagent:
        f.clickTab(1);
        f.pickLine("lsReagents", 2);
        f.erase("txtReagent");
        f.type("txtReagent", QStringLiteral("Saline"));
        f.click("cmdSend");
        break;
    }
}
