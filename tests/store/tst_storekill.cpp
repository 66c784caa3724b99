/*
 * Checks that a SIGKILL at a random moment during repeated saves of Quenor.ini leaves one of the
 * complete files the save loop writes. It first records, in a reference folder, the four file
 * contents that successive SaveLoopStep saves produce, together with the store behind each. It
 * then starts the external QUENOR_SAVE_LOOP program against a second folder fifty times, killing
 * it a random time after it prints "ready". Each surviving file must equal a recorded state and
 * load back to that state's programs and reagents.
 */
#include "SaveLoopStores.h"
#include "store/StoreFile.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>

namespace {

// A missing or unreadable file yields the text "<unreadable>", which then fails the lookup among
// the recorded states.
QByteArray Contents(const QString &folder)
{
    QFile file(folder + QStringLiteral("/Quenor.ini"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Writes the whole store as the start of the loop has it.
void WriteFirstStore(const QString &folder)
{
    ProgramStore store = SaveLoopStore(false, false);
    store.AppPath = WithTrailingSeparator(folder);
    for (int p = 1; p <= ProgramCount; ++p)
        QVERIFY(SaveStore(store, p));
    QVERIFY(SaveStore(store, 0));
}

} // namespace

// A process killed while it saves Quenor.ini leaves the old or the new file,
// never a mixture or a cut-off one.
class TestStoreKill : public QObject
{
    Q_OBJECT

private slots:
    void killedWhileSaving_leavesOldOrNewFile();
};

void TestStoreKill::killedWhileSaving_leavesOldOrNewFile()
{
    // The four files the loop goes through, made by the same saves here.
    QTemporaryDir reference;
    QVERIFY(reference.isValid());
    WriteFirstStore(reference.path());
    QList<QByteArray> states;
    QList<ProgramStore> stores;
    {
        ProgramStore store;
        store.AppPath = WithTrailingSeparator(reference.path());
        for (int i = 0; i < 4; ++i) {
            QVERIFY(SaveStore(store, SaveLoopStep(store, i)));
            states.append(Contents(reference.path()));
            stores.append(store);
        }
    }
    // The four states must differ, or the state left by a kill could not be identified. The last
    // state must equal the first store, so the loop returns to where it began.
    QCOMPARE(QSet<QByteArray>(states.begin(), states.end()).size(), 4);
    QCOMPARE(states.last(), [&] {
        QTemporaryDir first;
        WriteFirstStore(first.path());
        return Contents(first.path());
    }());

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    WriteFirstStore(folder.path());
    // The seed is logged so that a failing set of kill moments can be replayed.
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("kill moments from seed %u", seed);
    QRandomGenerator random(seed);
    QSet<int> seen;
    for (int kill = 0; kill < 50; ++kill) {
        QProcess saver;
        saver.start(QStringLiteral(QUENOR_SAVE_LOOP), {folder.path()});
        QVERIFY(saver.waitForStarted());
        QVERIFY(saver.waitForReadyRead(10000));
        QCOMPARE(saver.readLine().trimmed(), QByteArray("ready"));
        QThread::usleep(random.bounded(200000)); // up to 200 ms: a few saves
        QCOMPARE(::kill(pid_t(saver.processId()), SIGKILL), 0);
        QVERIFY(saver.waitForFinished(10000));
        QCOMPARE(saver.exitStatus(), QProcess::CrashExit);

        const QByteArray now = Contents(folder.path());
        const int state = states.indexOf(now);
        QVERIFY2(state >= 0,
                 qPrintable(
                     QStringLiteral("kill %1 left a file of %2 bytes").arg(kill).arg(now.size())));
        seen.insert(state);
        ProgramStore loaded;
        LoadStore(loaded, folder.path());
        QCOMPARE(loaded.Programs, stores[state].Programs);
        QCOMPARE(loaded.Reagents, stores[state].Reagents);
    }
    qInfo("files left by the kills: %lld of the 4", qint64(seen.size()));
}

QTEST_GUILESS_MAIN(TestStoreKill)
#include "tst_storekill.moc"
