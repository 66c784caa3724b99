// Measures the history file: reading and checking 10,000 records that each
// hold a program's content (the History window's open), the first append of
// a run on that file (which reads only its end), and appends one after
// another, each flushed to the disk. Prints the file size and the median and
// best of several runs.

#include "FullStore.h"
#include "history/HistoryCheck.h"
#include "history/HistoryContent.h"
#include "history/HistoryFile.h"
#include "history/HistoryLine.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int RecordCount = 10000;

struct Figures
{
    double median = 0;
    double best = 0;
    double cpu = 0; // median processor time of the process, which other programs do not inflate
};

// Collects the wall-clock and processor times of runs between start() and stop().
class Stopwatch
{
public:
    void start()
    {
        m_cpuStart = std::clock();
        m_timer.start();
    }
    void stop()
    {
        m_wall.push_back(double(m_timer.nsecsElapsed()) / 1e6);
        m_cpu.push_back(double(std::clock() - m_cpuStart) * 1000.0 / CLOCKS_PER_SEC);
    }
    Figures figures()
    {
        std::sort(m_wall.begin(), m_wall.end());
        std::sort(m_cpu.begin(), m_cpu.end());
        return {m_wall[m_wall.size() / 2], m_wall.front(), m_cpu[m_cpu.size() / 2]};
    }

private:
    QElapsedTimer m_timer;
    std::clock_t m_cpuStart = 0;
    std::vector<double> m_wall;
    std::vector<double> m_cpu;
};

// Record i of a busy history: the programs sent one by one, and after every
// 99 of them a whole send that lists them all.
HistoryRecord BusyRecord(const ProgramStore &store, int i)
{
    const int p = i % (ProgramCount + 1);
    if (p != 0)
        return ProgramHistoryRecord(HistoryOperation::Send, p, store.Programs[p]);
    QStringList items;
    for (int q = 1; q <= ProgramCount; ++q)
        items.append(ItemLine(HistoryItemKind::Program, q, ProgramDigest(store.Programs[q])));
    return OperationHistoryRecord(HistoryOperation::SendAll, items);
}

// The file as the writer would have made it over many runs, written at once.
bool WriteBusyHistory(const QString &path, const ProgramStore &store)
{
    QByteArray bytes;
    QString previous = FirstPreviousDigest();
    for (int i = 1; i <= RecordCount; ++i) {
        HistoryRecord record = BusyRecord(store, i);
        record.sequence = i;
        record.time = 1741944413589 + qint64(i) * 60000;
        record.utcOffset = 3600;
        record.user = QStringLiteral("lab");
        record.previousDigest = previous;
        const QByteArray line = HistoryLine(record);
        previous = Sha256Hex(line);
        bytes += line + '\n';
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main()
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString path = HistoryFileName(dir.path() + u'/');
    ProgramStore store;
    FillStore(store);
    if (!WriteBusyHistory(path, store))
        return 1;
    const qint64 size = QFileInfo(path).size();

    constexpr int Rounds = 10;
    qsizetype records = 0;
    Stopwatch read;
    for (int i = 0; i < Rounds; ++i) {
        HistoryContents history; // destroyed after the measurement, as the window keeps it
        read.start();
        if (!ReadHistory(path, history) || !history.check.intact())
            std::abort();
        read.stop();
        records = history.records.size();
    }
    Stopwatch firstAppend;
    for (int i = 0; i < Rounds; ++i) {
        HistoryFile history(path); // a new run: learns the end of the file
        HistoryRecord record = BusyRecord(store, i + 1);
        firstAppend.start();
        if (!history.append(record))
            std::abort();
        firstAppend.stop();
    }
    Stopwatch append;
    HistoryFile history(path);
    for (int i = 0; i < 100; ++i) {
        HistoryRecord record = BusyRecord(store, i + 1);
        append.start();
        if (!history.append(record))
            std::abort();
        append.stop();
    }
    const Figures reading = read.figures();
    const Figures first = firstAppend.figures();
    const Figures later = append.figures();

    std::printf("Quenor.history: %lld bytes, %lld records (most with a program's content)\n",
                static_cast<long long>(size), static_cast<long long>(records));
    std::printf("read and check:  median %.1f ms, best %.1f ms, processor %.1f ms "
                "(target well under 1000 ms)\n",
                reading.median, reading.best, reading.cpu);
    std::printf("first append:    median %.2f ms, best %.2f ms (reads the end of the file only)\n",
                first.median, first.best);
    std::printf("later appends:   median %.2f ms, best %.2f ms (each flushed to the disk)\n",
                later.median, later.best);
    return 0;
}
