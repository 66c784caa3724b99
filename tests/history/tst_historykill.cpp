#include "FileBytes.h"
#include "HistorySamples.h"
#include "history/HistoryCheck.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>

using namespace Qt::StringLiterals;

// A process killed while it appends records leaves every line it completed,
// and the chain intact: the next run goes on from there.
class TestHistoryKill : public QObject
{
    Q_OBJECT

private slots:
    void killedWhileAppending_everyCompleteLineSurvivesAndChains();
};

void TestHistoryKill::killedWhileAppending_everyCompleteLineSurvivesAndChains()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(u"Quenor.history"_s);
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("kill moments from seed %u", seed);
    QRandomGenerator random(seed);

    QByteArray before;
    qsizetype tornLines = 0;
    for (int kill = 0; kill < 30; ++kill) {
        QProcess writer;
        writer.start(QStringLiteral(QUENOR_HISTORY_LOOP), {path});
        QVERIFY(writer.waitForStarted());
        QVERIFY(writer.waitForReadyRead(10000));
        QCOMPARE(writer.readLine().trimmed(), QByteArray("ready"));
        QThread::usleep(random.bounded(100000)); // up to 100 ms: a few records
        QCOMPARE(::kill(pid_t(writer.processId()), SIGKILL), 0);
        QVERIFY(writer.waitForFinished(10000));
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

        const QByteArray now = FileBytes(path);
        QVERIFY2(now.startsWith(before),
                 qPrintable(u"kill %1 changed what was written"_s.arg(kill)));
        QVERIFY(now.size() > before.size());
        const HistoryContents contents = CheckHistory(now);
        QVERIFY2(contents.check.intact(),
                 qPrintable(u"kill %1: %2"_s.arg(kill).arg(CheckSummary(contents.check))));
        // Every complete line is a record of the chain, apart from writes cut off.
        tornLines = contents.check.tornLines.size();
        QCOMPARE(contents.records.size() + tornLines, HistoryLines(now).size());
        QCOMPARE(contents.records.last().sequence, contents.records.size());
        before = now;
    }
    qInfo("records after 30 kills: %lld, writes cut off: %lld",
          qint64(CheckHistory(before).records.size()), qint64(tornLines));
}

QTEST_GUILESS_MAIN(TestHistoryKill)
#include "tst_historykill.moc"
