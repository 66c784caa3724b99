#pragma once

// What the program file commands and the print dialog need of the main
// window: which program is current, and showing it again after its record
// changed. The main window implements it.
class CurrentProgramView
{
public:
    virtual ~CurrentProgramView() = default;

    // The program number box's text clamped to 1 to 99.
    virtual int CurrentProgramNumber() const = 0;
    // Shows the current program again: caption, name, type, vial lines, total time.
    virtual void showCurrentProgram() = 0;
};
