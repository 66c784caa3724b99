#pragma once

#include "store/ProgramStore.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

// Field by field differences between two versions of a program or of a
// reagent name, as the History window and the comparison with the instrument
// show them.

// One field that differs: its label ("Name", "Type", "Total time", "Vial 03:
// temperature") and its value before and after, as texts.
struct FieldDifference
{
    QString field;
    QString before;
    QString after;

    friend bool operator==(const FieldDifference &, const FieldDifference &) = default;
};

// The fields of before and after that differ, in this order: name, type (LM
// or EM; any type other than 0 is EM), total time, then for each vial its
// reagent, time, agitation, pause and temperature. The vials an LM program
// does not use (13 to 24) count as the empty vial, as the instrument holds
// them: whatever the record keeps there is neither shown nor sent.
//
// Values are shown as the printout shows them: the name without trailing
// spaces, "02:15" for a time in hours and minutes, "AG3", "Pause" or "Cont.",
// "37°C" or "H/C off"; a reagent by its three-digit number, followed by its
// name (": Xylene") when reagentNames is given.
QList<FieldDifference> ProgramDifferences(const ProgramRecord &before, const ProgramRecord &after,
                                          const ReagentTable *reagentNames = nullptr);

// The name, when the two reagent names (13 bytes each) differ.
QList<FieldDifference> NameDifferences(QByteArrayView before, QByteArrayView after);
