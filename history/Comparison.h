#pragma once

#include "Differences.h"
#include "HistoryRecord.h"
#include "store/ProgramStore.h"

#include <QList>

#include <optional>

// Two copies of the programs and reagent names side by side, this PC's and
// another (the instrument's, another PC's Quenor.ini, a program file), item by
// item, with the differences field by field and, from the history, which copy
// changed since the two last agreed.

// What the two copies held when they last agreed: the content of the last
// transfer of each item that moved it whole (a read or send, done or moved
// but not saved, or a take), as the history recorded it.
struct LastAgreed
{
    Numbered<std::optional<ProgramRecord>, ProgramCount> programs;
    Numbered<std::optional<QByteArray>, ReagentCount> names;
};
LastAgreed LastAgreedFrom(const QList<HistoryRecord> &records);

// Whether a copy changed since the two last agreed; unknown when the history
// holds no transfer of the item.
enum class ChangedSince { Unknown, No, Yes };

struct ItemComparison
{
    HistoryItemKind kind = HistoryItemKind::Program; // Program or Reagent
    int number = 0;
    QList<FieldDifference> differences; // before: this PC's, after: the other copy's
    ChangedSince changedHere = ChangedSince::Unknown;
    ChangedSince changedThere = ChangedSince::Unknown;

    bool same() const { return differences.isEmpty(); }
};

// The items that are compared: programs and names by number, ascending.
struct ComparedItems
{
    QList<int> programs;
    QList<int> reagents;
};

// The items of here and there side by side: the programs first, then the
// names, each with its differences (names of reagents shown from here's
// table), and for those that differ, which copy changed since agreed says
// they last agreed.
QList<ItemComparison> CompareStores(const ProgramStore &here, const ProgramStore &there,
                                    const ComparedItems &items, const LastAgreed &agreed);

// Every program and every reagent name.
ComparedItems AllItems();
