#pragma once

class QWidget;

// What the transfers show in the main window, which implements it: progress,
// the program and reagent names shown again, and the window their messages
// belong to.
class TransferView
{
public:
    virtual ~TransferView() = default;

    // The window that the transfers' messages belong to.
    virtual QWidget *transferWindow() = 0;
    // The program progress bar and its percentage: done steps of total;
    // (0, 0) clears both.
    virtual void showProgramProgress(int done, int total) = 0;
    // Shows the current program again after its record changed.
    virtual void showCurrentProgram() = 0;
    // Shows reagent n's name from the store in its list line and selects it.
    virtual void showReagentLine(int n) = 0;
    // Shows every reagent name from the store again, wherever names are shown.
    virtual void showReagentNames() = 0;
    // The reagent progress bar and its percentage while all names are read:
    // reagent n is done; 0 resets both.
    virtual void showReagentProgress(int n) = 0;
    // Tells in the window's caption that a reagent read failed.
    virtual void showReadError() = 0;
};
