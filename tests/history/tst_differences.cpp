/*
 * Tests ProgramDifferences and NameDifferences, which turn two versions of a program or of a
 * padded name into FieldDifference entries of field, before text and after text. Texts joins each
 * entry into one line, so a failed QCOMPARE prints every difference. WithVial returns a copy of a
 * program with one vial replaced. The rows fix the text format of each field, the order of the
 * entries, and that an LM program's vials 13 to 24 are ignored.
 */
#include "HistorySamples.h"
#include "history/Differences.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// "field: before -> after", one text per difference, so that a failure shows them.
QStringList Texts(const QList<FieldDifference> &differences)
{
    QStringList texts;
    for (const FieldDifference &d : differences)
        texts.append(d.field + u": "_s + d.before + u" -> "_s + d.after);
    return texts;
}

// Taken by value, so the caller's program stays as it was.
ProgramRecord WithVial(ProgramRecord program, int v, const VialStep &step)
{
    program.Vials[v] = step;
    return program;
}

} // namespace

// Field by field differences between two versions of a program or a name.
class TestDifferences : public QObject
{
    Q_OBJECT

private slots:
    void programDifferences_data();
    void programDifferences();
    void programDifferences_reagentNamesGiven();
    void nameDifferences_data();
    void nameDifferences();
};

void TestDifferences::programDifferences_data()
{
    QTest::addColumn<ProgramRecord>("before");
    QTest::addColumn<ProgramRecord>("after");
    QTest::addColumn<QStringList>("differences");

    const ProgramRecord em = SampleProgram(3);
    const VialStep vial3 = em.Vials[3];
    QTest::newRow("the same") << em << em << QStringList();

    ProgramRecord renamed = em;
    renamed.Name = FitName("Renamed", false);
    QTest::newRow("name") << em << renamed << QStringList{u"Name: Sample 03 -> Renamed"_s};

    ProgramRecord longer = em;
    // Durations are shown in hours and minutes: 135 reads as 02:15 and 60 as 01:00.
    longer.Duration = 135;
    ProgramRecord shorter = em;
    shorter.Duration = 60;
    QTest::newRow("total time") << longer << shorter
                                << QStringList{u"Total time: 02:15 -> 01:00"_s};

    QTest::newRow("temperature")
        << WithVial(em, 3, {vial3.Reagent, vial3.Agit, vial3.Pause, vial3.Hrs, vial3.Min, 37})
        << WithVial(em, 3, {vial3.Reagent, vial3.Agit, vial3.Pause, vial3.Hrs, vial3.Min, 0})
        << QStringList{u"Vial 03: temperature: 37\u00B0C -> H/C off"_s};
    // Entries come in the order reagent, time, agitation, pause, temperature, not in VialStep's
    // member order. Hours and minutes join into one time entry, so {5, 0, 0, 1, 5, 4} shows its
    // time as 01:05.
    QTest::newRow("every field of a vial, in order")
        << WithVial(em, 1, {5, 0, 0, 1, 5, 4}) << WithVial(em, 1, {17, 3, 1, 12, 0, 60})
        << QStringList{u"Vial 01: reagent: 005 -> 017"_s, u"Vial 01: time: 01:05 -> 12:00"_s,
                       u"Vial 01: agitation: AG0 -> AG3"_s, u"Vial 01: pause: Cont. -> Pause"_s,
                       u"Vial 01: temperature: 04\u00B0C -> 60\u00B0C"_s};
    // Values the editor never makes still show as they stand.
    QTest::newRow("values out of range")
        << WithVial(em, 2, {300, 9, 0, 100, 75, -5}) << WithVial(em, 2, {300, 9, 2, 100, 75, -5})
        << QStringList{u"Vial 02: pause: Cont. -> 2"_s};

    // An LM program's vials 13 to 24 are neither shown nor sent.
    const ProgramRecord lm = SampleProgram(4, true);
    QTest::newRow("LM, vial 20 differs")
        << lm << WithVial(lm, 20, VialStep{9, 1, 1, 2, 3, 4}) << QStringList();
    // Vials 13 to 24 hold the empty step, so switching to LM hides nothing that differs and only
    // the Type entry appears.
    ProgramRecord emptyTail = SampleProgram(5);
    for (int v = 13; v <= VialCount; ++v)
        emptyTail.Vials[v] = VialStep::empty();
    ProgramRecord lmOfIt = emptyTail;
    lmOfIt.Type = 0;
    QTest::newRow("LM to EM, empty vials 13 to 24")
        << lmOfIt << emptyTail << QStringList{u"Type: LM -> EM"_s};

    ProgramRecord many = emptyTail;
    many.Name = FitName("Renamed", false);
    many.Type = 0;
    many.Vials[2].Temp = 0;  // was 11
    many.Vials[12].Agit = 5; // was 0
    many.Vials[20].Min = 1;  // vial 20 of an LM program: not counted
    // Entries follow the program: name, type, then vials by number.
    QTest::newRow("fields in the order of the program")
        << emptyTail << many
        << QStringList{u"Name: Sample 05 -> Renamed"_s, u"Type: EM -> LM"_s,
                       u"Vial 02: temperature: 11\u00B0C -> H/C off"_s,
                       u"Vial 12: agitation: AG0 -> AG5"_s};
    ProgramRecord typeTwo = em;
    // Type values other than 0 both read as EM, so changing 1 to 2 gives no entry.
    typeTwo.Type = 2;
    QTest::newRow("type 1 and 2 are both EM") << em << typeTwo << QStringList();
}

void TestDifferences::programDifferences()
{
    QFETCH(ProgramRecord, before);
    QFETCH(ProgramRecord, after);
    QFETCH(QStringList, differences);
    QCOMPARE(Texts(ProgramDifferences(before, after)), differences);
}

void TestDifferences::programDifferences_reagentNamesGiven()
{
    // Every reagent number gets a name, so both the before and the after reagent can be looked up.
    ReagentTable names;
    for (int n = 1; n <= ReagentCount; ++n)
        names[n] = FitName("Reagent " + QByteArray::number(n), false);
    names[5] = FitName("\xC4thanol 96%", false);
    const ProgramRecord before = WithVial(SampleProgram(1), 7, {5, 0, 0, 1, 0, 0});
    // The row expects EmptyVialReagent to print as reagent 001.
    const ProgramRecord after = WithVial(before, 7, {EmptyVialReagent, 0, 0, 1, 0, 0});
    // With names given, a reagent reads as "number: name", the name without its padding and the
    // byte 0xC4 read as Latin-1 Ä.
    const QList<FieldDifference> differences = ProgramDifferences(before, after, &names);
    QCOMPARE(differences.size(), 1);
    QCOMPARE(
        differences.first(),
        (FieldDifference{u"Vial 07: reagent"_s, u"005: \u00C4thanol 96%"_s, u"001: Reagent 1"_s}));
}

void TestDifferences::nameDifferences_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QStringList>("differences");

    QTest::newRow("the same") << QByteArray("Xylene       ") << QByteArray("Xylene       ")
                              << QStringList();
    // Trailing padding is ignored, so "Xylene" and "Xylene   " are equal.
    QTest::newRow("the same once padded")
        << QByteArray("Xylene") << QByteArray("Xylene   ") << QStringList();
    QTest::newRow("changed") << QByteArray("Xylene       ") << QByteArray("\xC4thanol 96%  ")
                             << QStringList{u"Name: Xylene -> \u00C4thanol 96%"_s};
    // A leading space does count as a difference.
    QTest::newRow("a leading space") << QByteArray("Xylene") << QByteArray(" Xylene")
                                     << QStringList{u"Name: Xylene ->  Xylene"_s};
    // An empty after name gives an empty after text.
    QTest::newRow("blanked") << QByteArray("Xylene") << QByteArray()
                             << QStringList{u"Name: Xylene -> "_s};
}

void TestDifferences::nameDifferences()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(QStringList, differences);
    QCOMPARE(Texts(NameDifferences(before, after)), differences);
}

QTEST_GUILESS_MAIN(TestDifferences)
#include "tst_differences.moc"
