/*
 * Sets two copies of the programs and reagent names side by side. LastAgreedFrom walks the history
 * once and keeps, for each program and reagent number, the content of the latest record that moved
 * that item whole. CompareStores lists the requested programs, then the requested names, each with
 * its field differences. For an item that differs, it measures both copies against that agreed
 * content. AllItems supplies every number of both kinds.
 */
#include "Comparison.h"

#include "HistoryContent.h"
#include "store/StoreHelpers.h"

namespace {

// Only these six transfer operations count, and only when done or moved but not saved; any other
// record leaves the agreed content as it stood.
bool Moves(const HistoryRecord &record)
{
    switch (record.operation) {
    case HistoryOperation::Read:
    case HistoryOperation::Send:
    case HistoryOperation::ReadAll:
    case HistoryOperation::SendAll:
    case HistoryOperation::SendChanged:
    case HistoryOperation::Take:
        break;
    default:
        return false;
    }
    return record.outcome == HistoryOutcome::Done || record.outcome == HistoryOutcome::NotSaved;
}

ChangedSince Since(bool known, bool differs)
{
    if (!known)
        return ChangedSince::Unknown;
    return differs ? ChangedSince::Yes : ChangedSince::No;
}

} // namespace

// Records are taken in order, and a later transfer overwrites an earlier one: a done Read of
// program 3 followed by a done Send of it leaves the Send's content as agreed.
LastAgreed LastAgreedFrom(const QList<HistoryRecord> &records)
{
    LastAgreed agreed;
    for (const HistoryRecord &record : records) {
        if (!Moves(record))
            continue;
        if (record.kind == HistoryItemKind::Program && record.number >= 1 &&
            record.number <= ProgramCount) {
            // Content that does not parse is passed over, leaving the earlier agreed value in
            // place.
            if (const auto program = ProgramFromContent(record.content))
                agreed.programs[record.number] = program;
        } else if (record.kind == HistoryItemKind::Reagent && record.number >= 1 &&
                   record.number <= ReagentCount) {
            if (const auto name = NameFromContent(record.content))
                agreed.names[record.number] = name;
        }
    }
    return agreed;
}

QList<ItemComparison> CompareStores(const ProgramStore &here, const ProgramStore &there,
                                    const ComparedItems &items, const LastAgreed &agreed)
{
    QList<ItemComparison> compared;
    for (const int p : items.programs) {
        ItemComparison item;
        item.kind = HistoryItemKind::Program;
        item.number = p;
        item.differences = ProgramDifferences(here.Programs[p], there.Programs[p], &here.Reagents);
        // Items that are the same keep Unknown for both sides. Otherwise, when the agreed content
        // matches here but not there, changedHere is No and changedThere is Yes; when none was
        // recorded, both stay Unknown.
        if (!item.same()) {
            const std::optional<ProgramRecord> &then = agreed.programs[p];
            item.changedHere = Since(
                then.has_value(), then && !ProgramDifferences(*then, here.Programs[p]).isEmpty());
            item.changedThere = Since(
                then.has_value(), then && !ProgramDifferences(*then, there.Programs[p]).isEmpty());
        }
        compared.append(item);
    }
    for (const int n : items.reagents) {
        ItemComparison item;
        item.kind = HistoryItemKind::Reagent;
        item.number = n;
        item.differences = NameDifferences(here.Reagents[n], there.Reagents[n]);
        if (!item.same()) {
            const std::optional<QByteArray> &then = agreed.names[n];
            item.changedHere = Since(then.has_value(),
                                     then && !NameDifferences(*then, here.Reagents[n]).isEmpty());
            item.changedThere = Since(then.has_value(),
                                      then && !NameDifferences(*then, there.Reagents[n]).isEmpty());
        }
        compared.append(item);
    }
    return compared;
}

ComparedItems AllItems()
{
    return {NumbersUpTo(ProgramCount), NumbersUpTo(ReagentCount)};
}
