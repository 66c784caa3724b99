#pragma once

#include "store/ProgramStore.h"

// Fills store as a busy instrument's would be: 99 named EM programs of 24
// vials each and 200 named reagents.
inline void FillStore(ProgramStore &store)
{
    for (int p = 1; p <= ProgramCount; ++p) {
        ProgramRecord &program = store.Programs[p];
        program.Name = FitName("Program " + QByteArray::number(p), false);
        program.Type = 1;
        for (int v = 1; v <= VialCount; ++v)
            program.Vials[v] =
                VialStep{(p * v) % 200 + 1, v % 6, v % 2, v % 24, (v * 7) % 60, v % 3 ? 0 : 37};
        RecomputeDuration(program);
    }
    for (int n = 1; n <= ReagentCount; ++n)
        store.Reagents[n] = FitName("Reagent " + QByteArray::number(n), false);
    store.SettledReagents = store.Reagents;
}
