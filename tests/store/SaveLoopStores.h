#pragma once

#include "store/ProgramStore.h"

// The two versions of the reagent names and of program 5 that the save loop
// of tst_storekill writes in turn, over a store whose other programs stay.
inline ProgramStore SaveLoopStore(bool otherReagents, bool otherProgram)
{
    ProgramStore store;
    for (int p = 1; p <= ProgramCount; ++p) {
        ProgramRecord &program = store.Programs[p];
        program = ProgramRecord::empty();
        program.Name = FitName("Program " + PadNumber(p, 2), false);
        for (int v = 1; v <= VialCount; ++v)
            program.Vials[v] = VialStep{(p + v) % ReagentCount + 1, v % 6, v % 2, p % 24, v, 40};
        RecomputeDuration(program);
    }
    for (int r = 1; r <= ReagentCount; ++r)
        store.Reagents[r] =
            FitName((otherReagents ? "Other " : "Reagent ") + PadNumber(r, 3), false);
    store.SettledReagents = store.Reagents;
    if (otherProgram) {
        ProgramRecord &program = store.Programs[5];
        program.Name = FitName("Changed 5", false);
        program.Type = 0;
        program.Vials[1].Hrs = 12;
        RecomputeDuration(program);
    }
    return store;
}

// Step i of the loop: 0 the other reagent names, 1 the other program 5, 2 the
// first reagent names, 3 the first program 5; returns the number to save.
inline int SaveLoopStep(ProgramStore &store, int i)
{
    const int step = i % 4;
    const ProgramStore next = SaveLoopStore(step <= 1, step == 1 || step == 2);
    const QString appPath = store.AppPath;
    store = next;
    store.AppPath = appPath;
    return step % 2 == 0 ? 0 : 5;
}
