#pragma once

#include "Numbered.h"
#include "StoreConstants.h"
#include "StoreHelpers.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One vial step of a processing program. The editor keeps the fields within
// Reagent 1-200, Agit 0-5, Pause 0/1, Hrs 0-99, Min 0-59, Temp 0 or 4-60; the
// store itself holds any 32-bit value, as a hand-edited file may give it.
struct VialStep
{
    qint32 Reagent = 0; // reagent number; EmptyVialReagent marks an empty vial
    qint32 Agit = 0;    // agitation level
    qint32 Pause = 0;   // 1: the instrument pauses after this vial
    qint32 Hrs = 0;
    qint32 Min = 0;
    qint32 Temp = 0; // heater/cooler in degrees Celsius, 0 = off

    friend bool operator==(const VialStep &, const VialStep &) = default;

    // Reagent 1 and every other field 0: a deleted vial, the LM tail on the instrument.
    static VialStep empty() { return VialStep{EmptyVialReagent, 0, 0, 0, 0, 0}; }
};

// A processing program as the instrument stores it. Name is Windows-1252 text
// of exactly NameWidth bytes once loaded (FitName keeps it so).
struct ProgramRecord
{
    QByteArray Name;
    qint32 Duration = 0; // total minutes of the steps in use
    qint32 Type = 0;     // 0 = LM (steps 1-12), 1 = EM (steps 1-24)
    Numbered<VialStep, VialCount> Vials;

    friend bool operator==(const ProgramRecord &, const ProgramRecord &) = default;

    // Whether vial v belongs to the program: all 24 for EM, 1 to 12 for LM.
    bool usesVial(int v) const { return Type != 0 || v <= LmVialCount; }

    // The state of an unnamed or deleted program: blank name, EM, every vial empty.
    static ProgramRecord empty();
};

// The 200 reagent names, numbered from 1; reagent 1 designates an empty vial.
using ReagentTable = Numbered<QByteArray, ReagentCount>;

// The complete copy of the instrument's programs and reagent names.
struct ProgramStore
{
    Numbered<ProgramRecord, ProgramCount> Programs;
    ReagentTable Reagents;
    QString AppPath; // folder of the executable, ending in a separator

    // Each program and reagent name as it was last loaded, read from the
    // instrument or confirmed by it. Edits and imports live in Programs and
    // Reagents only until a transfer settles them; what differs from here has
    // not reached the instrument and would be lost at exit. Quenor.ini's
    // reagent section is written from SettledReagents, so that a name whose
    // send failed is never saved as sent.
    Numbered<ProgramRecord, ProgramCount> SettledPrograms;
    ReagentTable SettledReagents;

    // The programs and names whose last send stopped part-way: what the
    // instrument holds of them is unknown, a mix of old and new. Cleared by the
    // next read or send of the item that completes.
    Numbered<bool, ProgramCount> PartlySentPrograms{};
    Numbered<bool, ReagentCount> PartlySentReagents{};
};

// Program p as it stands is what the store file or the instrument now holds
// (after a load, read or send).
void MarkSettled(ProgramStore &store, int p);
// Reagent name n as it stands is what the instrument now holds.
void MarkReagentSettled(ProgramStore &store, int n);

// Whether program p was changed since it was last settled. The total time is
// left out, and a type counts as LM or EM only: showing a program may
// recompute the one and writes the other as the list shows it, which changes
// nothing the user did.
bool IsChanged(const ProgramStore &store, int p);

// The numbers of the programs changed since they were last settled, ascending.
QList<int> ChangedPrograms(const ProgramStore &store);
// The numbers of the reagent names changed since they were last settled
// (a send that failed), ascending.
QList<int> ChangedReagents(const ProgramStore &store);

// What has not reached the instrument: the programs and names changed since
// they were last settled, or whose last send stopped part-way, ascending.
QList<int> UnsentPrograms(const ProgramStore &store);
QList<int> UnsentReagents(const ProgramStore &store);

// Sets Duration to the sum of Hrs * 60 + Min over the vials the program uses,
// in 32-bit arithmetic that wraps rather than overflows.
void RecomputeDuration(ProgramRecord &program);
