/*
 * Builds empty programs, recomputes total times, and compares each program and reagent name of a
 * ProgramStore with its settled copy to list what has changed or has not reached the instrument.
 * The settled copies change only through MarkSettled and MarkReagentSettled.
 */
#include "ProgramStore.h"

ProgramRecord ProgramRecord::empty()
{
    ProgramRecord record;
    record.Name = FitName({}, false);
    record.Type = 1;
    for (VialStep &step : record.Vials)
        step = VialStep::empty();
    return record;
}

void RecomputeDuration(ProgramRecord &program)
{
    quint32 total = 0; // unsigned so that absurd stored values wrap like the original's 32 bits
    // Vials are numbered from 1; an LM program counts only vials up to LmVialCount. Example: a
    // vial of 2 h 30 min adds 150.
    for (int v = 1; v <= VialCount; ++v) {
        if (program.usesVial(v)) {
            const VialStep &step = program.Vials[v];
            total += quint32(step.Hrs) * 60u + quint32(step.Min);
        }
    }
    program.Duration = qint32(total);
}

void MarkSettled(ProgramStore &store, int p)
{
    store.SettledPrograms[p] = store.Programs[p];
}

void MarkReagentSettled(ProgramStore &store, int n)
{
    store.SettledReagents[n] = store.Reagents[n];
}

bool IsChanged(const ProgramStore &store, int p)
{
    const ProgramRecord &program = store.Programs[p];
    ProgramRecord settled = store.SettledPrograms[p];
    // The current Duration is copied into the settled copy, which leaves the total time out of the
    // comparison.
    settled.Duration = program.Duration;
    // Any type other than 0 is EM: showing a program writes the 1 of the list.
    if ((settled.Type != 0) == (program.Type != 0))
        settled.Type = program.Type;
    return settled != program;
}

QList<int> ChangedPrograms(const ProgramStore &store)
{
    QList<int> changed;
    for (int p = 1; p <= ProgramCount; ++p) {
        if (IsChanged(store, p))
            changed.append(p);
    }
    return changed;
}

QList<int> ChangedReagents(const ProgramStore &store)
{
    QList<int> changed;
    for (int n = 1; n <= ReagentCount; ++n) {
        if (store.Reagents[n] != store.SettledReagents[n])
            changed.append(n);
    }
    return changed;
}

QList<int> UnsentPrograms(const ProgramStore &store)
{
    QList<int> unsent;
    for (int p = 1; p <= ProgramCount; ++p) {
        // A partly sent program counts even when it equals its settled copy.
        if (store.PartlySentPrograms[p] || IsChanged(store, p))
            unsent.append(p);
    }
    return unsent;
}

QList<int> UnsentReagents(const ProgramStore &store)
{
    QList<int> unsent;
    for (int n = 1; n <= ReagentCount; ++n) {
        if (store.PartlySentReagents[n] || store.Reagents[n] != store.SettledReagents[n])
            unsent.append(n);
    }
    return unsent;
}
