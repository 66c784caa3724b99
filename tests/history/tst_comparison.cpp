/*
 * Checks LastAgreedFrom, which picks from a history the last version of each program and reagent
 * name that this PC and the instrument both held. It also checks CompareStores, which lists each
 * item with its field differences and whether each side changed since that agreement. Agreed
 * builds the store both sides start from, and AgreedHistory the records that moved programs 1 to 3
 * and names 1 to 3 whole, so later items have no agreed version. compare applies one data row's
 * change to copies of Agreed, then checks the changed program's differing fields and the Yes, No
 * or Unknown verdict for each side.
 */
#include "HistorySamples.h"
#include "history/Comparison.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Registered so ChangedSince can be a data column type in compare_data.
Q_DECLARE_METATYPE(ChangedSince)

namespace {

// Programs 1 to 3 and names 1 to 3 as both copies held them when they last
// agreed; the rest never moved.
ProgramStore Agreed()
{
    ProgramStore store;
    // Every program is set to the empty record, so nothing depends on the array's default content.
    for (ProgramRecord &program : store.Programs)
        program = ProgramRecord::empty();
    for (int p = 1; p <= 3; ++p)
        store.Programs[p] = SampleProgram(p);
    // Every name gets distinct text, though only names 1 to 3 appear in the history.
    for (int n = 1; n <= ReagentCount; ++n)
        store.Reagents[n] = FitName("Name " + QByteArray::number(n), false);
    return store;
}

QList<HistoryRecord> AgreedHistory()
{
    const ProgramStore store = Agreed();
    QList<HistoryRecord> records;
    // ReadAll, Send and Take each record a program moved whole, one record for each of programs 1
    // to 3.
    records.append(ProgramHistoryRecord(HistoryOperation::ReadAll, 1, store.Programs[1]));
    records.append(ProgramHistoryRecord(HistoryOperation::Send, 2, store.Programs[2]));
    records.append(ProgramHistoryRecord(HistoryOperation::Take, 3, store.Programs[3]));
    for (int n = 1; n <= 3; ++n)
        records.append(NameHistoryRecord(HistoryOperation::Read, n, store.Reagents[n]));
    return records;
}

} // namespace

// This PC's copy beside another, and which one changed since they last agreed.
class TestComparison : public QObject
{
    Q_OBJECT

private slots:
    void lastAgreed_fromTransfersThatMovedTheItemWhole();
    void compare_data();
    void compare();
};

void TestComparison::lastAgreed_fromTransfersThatMovedTheItemWhole()
{
    QList<HistoryRecord> records = AgreedHistory();
    // Neither a failed send, an import nor an export says what the instrument holds.
    HistoryRecord failed = ProgramHistoryRecord(HistoryOperation::Send, 1, SampleProgram(9));
    failed.outcome = HistoryOutcome::Failed;
    records.append(failed);
    records.append(ProgramHistoryRecord(HistoryOperation::Import, 2, SampleProgram(8)));
    records.append(ProgramHistoryRecord(HistoryOperation::Export, 3, SampleProgram(7)));
    // A send whose save failed moved the program all the same.
    HistoryRecord notSaved = NameHistoryRecord(HistoryOperation::Send, 2, "Later name");
    notSaved.outcome = HistoryOutcome::NotSaved;
    records.append(notSaved);

    // Programs 1 to 3 keep their agreed versions despite the later failed send, import and export,
    // while name 2 takes the text of the NotSaved send.
    const LastAgreed agreed = LastAgreedFrom(records);
    QCOMPARE(agreed.programs[1], std::optional(SampleProgram(1)));
    QCOMPARE(agreed.programs[2], std::optional(SampleProgram(2)));
    QCOMPARE(agreed.programs[3], std::optional(SampleProgram(3)));
    // Program 4 never moved, so it has no agreed version at all.
    QVERIFY(!agreed.programs[4]);
    // The name comes back padded, as FitName stores it.
    QCOMPARE(agreed.names[2], std::optional(QByteArray("Later name   ")));
    QVERIFY(!agreed.names[4]);
}

void TestComparison::compare_data()
{
    QTest::addColumn<int>("change"); // what differs, see below
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<ChangedSince>("here");
    QTest::addColumn<ChangedSince>("there");

    // With no difference, neither side is judged, so both stay Unknown.
    QTest::newRow("the same") << 0 << QStringList() << ChangedSince::Unknown
                              << ChangedSince::Unknown;
    QTest::newRow("a temperature changed there")
        << 1 << QStringList{u"Vial 01: temperature"_s} << ChangedSince::No << ChangedSince::Yes;
    QTest::newRow("the name changed here")
        << 2 << QStringList{u"Name"_s} << ChangedSince::Yes << ChangedSince::No;
    QTest::newRow("changed on both") << 3 << QStringList{u"Name"_s, u"Vial 02: time"_s}
                                     << ChangedSince::Yes << ChangedSince::Yes;
    QTest::newRow("an LM/EM switch there")
        << 4 << QStringList{u"Type"_s, u"Total time"_s} << ChangedSince::No << ChangedSince::Yes;
    // Program 20 appears in no record, so without an agreed version both verdicts are Unknown.
    QTest::newRow("never moved: a blank-named program with steps there")
        << 5 << QStringList{u"Vial 01: reagent"_s} << ChangedSince::Unknown
        << ChangedSince::Unknown;
}

void TestComparison::compare()
{
    QFETCH(int, change);
    QFETCH(QStringList, fields);
    QFETCH(ChangedSince, here);
    QFETCH(ChangedSince, there);
    ProgramStore pc = Agreed();
    ProgramStore other = Agreed();
    // p is the program whose comparison is inspected: program 1 unless a case says otherwise.
    int p = 1;
    switch (change) {
    case 1:
        // Only the other side changes here, so this PC's program 1 still equals the agreed one.
        other.Programs[1].Vials[1].Temp = 55;
        break;
    case 2:
        p = 2;
        pc.Programs[2].Name = FitName("Renamed", false);
        break;
    case 3:
        // Both sides change program 3: the name here, and vial 2's time on both sides but to
        // different hours (22 here, 23 there).
        p = 3;
        pc.Programs[3].Name = FitName("Renamed", false);
        other.Programs[3].Vials[2].Min = 59;
        other.Programs[3].Vials[2].Hrs = 23;
        RecomputeDuration(other.Programs[3]);
        pc.Programs[3].Vials[2] = other.Programs[3].Vials[2];
        pc.Programs[3].Vials[2].Hrs = 22;
        RecomputeDuration(pc.Programs[3]);
        break;
    case 4:
        // Switching program 1 to LM changes its recomputed total too, which gives the Total time
        // entry.
        other.Programs[1].Type = 0;
        RecomputeDuration(other.Programs[1]);
        break;
    case 5:
        p = 20;
        // Only the other side's program 20 gets a reagent in vial 1; Agreed leaves program 20
        // empty.
        other.Programs[20].Vials[1].Reagent = 9;
        break;
    }

    const QList<ItemComparison> items =
        CompareStores(pc, other, AllItems(), LastAgreedFrom(AgreedHistory()));

    // One item per program and per reagent name, programs first, so index p - 1 holds program p.
    QCOMPARE(items.size(), ProgramCount + ReagentCount);
    int differing = 0;
    for (const ItemComparison &item : items)
        differing += item.same() ? 0 : 1;
    // Exactly one item differs in every row that changes something.
    QCOMPARE(differing, fields.isEmpty() ? 0 : 1);
    const ItemComparison &item = items.at(p - 1);
    QCOMPARE(item.kind, HistoryItemKind::Program);
    QCOMPARE(item.number, p);
    QStringList found;
    for (const FieldDifference &difference : item.differences)
        found.append(difference.field);
    if (change == 3) // the total time follows the step's time on both sides
        found.removeAll(u"Total time"_s);
    if (change == 4) {
        // An LM program holds the empty step in vials 13 to 24, as the instrument does.
        QVERIFY(found.contains(u"Vial 13: reagent"_s));
        // After the check, only the first two entries, Type and Total time, are compared.
        found = found.first(2);
    }
    QCOMPARE(found, fields);
    QCOMPARE(item.changedHere, here);
    QCOMPARE(item.changedThere, there);
}

QTEST_GUILESS_MAIN(TestComparison)
#include "tst_comparison.moc"
