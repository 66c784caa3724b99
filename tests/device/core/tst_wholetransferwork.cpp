/*
 * Checks WholeTransferWork, which counts the transactions of a whole read or send so a progress
 * bar and time left can follow. It counts 200 reagent names of 13 bytes (2,600 transactions), then
 * programs 1 to 99 at 138 transactions each, or 78 for a read of a program known as LM. Before
 * anything moves, a read takes each program's size from the local store's type. As program 1
 * reports progress, done becomes 2,600 plus its count and the total takes up the total that
 * program's transfer reports.
 */
#include "device/core/WholeTransferWork.h"

#include <QTest>

// Lets the Kind enum sit in a QTest data column and come back through QFETCH.
Q_DECLARE_METATYPE(WholeTransferWork::Kind)

using Calls = QList<QPair<int, int>>; // what program 1's transfer tells: done, total

namespace {

// Programs 2 to 99 unnamed (EM) on this PC; program 1 as given.
ProgramStore LocalStore(const QByteArray &name, int type)
{
    ProgramStore store;
    for (int p = 1; p <= ProgramCount; ++p)
        store.Programs[p] = ProgramRecord::empty();
    store.Programs[1].Name = name;
    store.Programs[1].Type = type;
    return store;
}

} // namespace

// The transactions a whole transfer has made and will make, from which its
// progress bar and its time left follow.
class TestWholeTransferWork : public QObject
{
    Q_OBJECT

private slots:
    void beforeAnything_data();
    void beforeAnything();
    void programOne_data();
    void programOne();
};

// A send's total is 2,600 + 99 * 138 = 16,262 whatever the names and types, since every program
// byte is written.
void TestWholeTransferWork::beforeAnything_data()
{
    QTest::addColumn<WholeTransferWork::Kind>("kind");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<qint64>("total");

    // 2,600 for the names; a read expects 138 for each of the 98 unnamed EM programs (13,524).
    QTest::newRow("send: 138 a program, whatever it holds")
        << WholeTransferWork::Kind::Send << QByteArray("             ") << 1 << qint64(16262);
    QTest::newRow("read: an EM program named here")
        << WholeTransferWork::Kind::Read << QByteArray("Routine      ") << 1
        << qint64(2600 + 138 + 13524);
    QTest::newRow("read: an LM program named here")
        << WholeTransferWork::Kind::Read << QByteArray("Routine      ") << 0
        << qint64(2600 + 78 + 13524);
    // A blank name with type 0 still counts 78: the name plays no part in the size.
    QTest::newRow("read: a blank name is read like any other")
        << WholeTransferWork::Kind::Read << QByteArray(13, '\0') << 0 << qint64(2600 + 78 + 13524);
}

void TestWholeTransferWork::beforeAnything()
{
    QFETCH(WholeTransferWork::Kind, kind);
    QFETCH(QByteArray, name);
    QFETCH(int, type);
    QFETCH(qint64, total);
    const WholeTransferWork work(kind, LocalStore(name, type));
    QCOMPARE(work.done(), 0);
    QCOMPARE(work.total(), total);
}

void TestWholeTransferWork::programOne_data()
{
    QTest::addColumn<WholeTransferWork::Kind>("kind");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<Calls>("calls");
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("total");

    const QByteArray blank(13, ' ');
    const QByteArray named("Routine      ");
    // After the 200 names: 2,600 done; programs 2 to 99 expect 98 x 138 = 13,524 of a read.
    QTest::newRow("read: blank here, its type byte not yet in")
        << WholeTransferWork::Kind::Read << blank << Calls{{5, 138}} << qint64(2605)
        << qint64(2600 + 138 + 13524);
    QTest::newRow("read: EM here, LM on the instrument")
        << WholeTransferWork::Kind::Read << named << Calls{{17, 138}, {18, 78}} << qint64(2618)
        << qint64(2600 + 78 + 13524);
    QTest::newRow("read: program 1 complete")
        << WholeTransferWork::Kind::Read << named << Calls{{137, 138}, {138, 138}} << qint64(2738)
        << qint64(2600 + 138 + 13524);
    QTest::newRow("send: halfway through program 1")
        << WholeTransferWork::Kind::Send << blank << Calls{{69, 138}} << qint64(2669)
        << qint64(16262);
}

// Marks all 200 reagent names done, then feeds program 1's progress calls in order. In the "EM
// here, LM on the instrument" row the second call's total of 78 replaces the 138 expected from the
// local type, and done = 2,600 + 18 = 2,618.
void TestWholeTransferWork::programOne()
{
    QFETCH(WholeTransferWork::Kind, kind);
    QFETCH(QByteArray, name);
    QFETCH(Calls, calls);
    QFETCH(qint64, done);
    QFETCH(qint64, total);
    // Every row stores program 1 as EM (type 1), so a read expects 138 for it until told
    // otherwise.
    WholeTransferWork work(kind, LocalStore(name, 1));
    work.reagentsDone(200);
    for (const auto &[doneNow, totalNow] : calls)
        work.programProgress(1, doneNow, totalNow);
    QCOMPARE(work.done(), done);
    QCOMPARE(work.total(), total);
}

QTEST_GUILESS_MAIN(TestWholeTransferWork)
#include "tst_wholetransferwork.moc"
