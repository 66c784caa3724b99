// Measures the transfers through the real main window against the paced
// instrument emulator in its own process, over a pty at 9600 baud: a program
// sent (138 transactions), an EM program and an LM program read (138 and 78)
// and all reagent names read (2,600); with --whole, the whole instrument read
// and sent (16,262 transactions each way); with --send-all, only sent; with
// --compare, compared with this PC's copy (the same reads), and the time from
// the last byte to the comparison window on the screen.
// For each it prints the time the characters need on the wire, the time
// measured and their ratio, the share of one core this process used, and the
// longest time the event loop went without looking for events (how long the
// window could not repaint or react). Every transfer is run in turns with the
// same transactions by the plainest blocking client (BlockingClient.h), over
// the same pty to the same emulator, and Quenor's time is printed as a ratio to
// that floor too: what is left above it is Quenor's, not the machine's.

#include "app/FrmMain.h"
#include "store/StoreFile.h"
#include "ui/AppSettings.h"
#include "ui/Dialogs.h"

#include "BlockingClient.h"
#include "SerialBench.h"
#include "device/SerialLink.h"
#include "device/core/MemoryMap.h"
#include "device/core/MemoryRules.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

namespace {

// "!125,HHHH" CR and "?125,HHHH,HH" CR; "!126,HHHH,HH" CR and the same reply.
constexpr int ReadChars = 10 + 13;
constexpr int WriteChars = 13 + 13;

// Answers every question with Yes and counts the messages that tell of a failure.
class YesDialogs final : public Dialogs
{
public:
    int failures = 0;
    Answer message(QWidget *, const QString &, const QString &, Icon icon, Buttons buttons) override
    {
        if (icon == Icon::Exclamation)
            ++failures;
        return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }
    QString input(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    bool printerSetup(QWidget *, QPrinter &) override { return false; }
    void printPreview(QWidget *, QPrinter &, const std::function<void(QPrinter &)> &) override {}
};

// The longest stretch between the event loop waking up and its going back to
// wait for events: while it lasts, nothing is repainted and no click is taken.
class StallMeter : public QObject
{
public:
    StallMeter()
    {
        QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] {
            if (!m_busy.isValid())
                m_busy.start();
        });
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            if (m_busy.isValid())
                m_longestNs = qMax(m_longestNs, m_busy.nsecsElapsed());
            m_busy.invalidate();
        });
    }
    void reset()
    {
        m_longestNs = 0;
        m_busy.invalidate();
    }
    double longestMs() const { return m_longestNs / 1e6; }

private:
    QElapsedTimer m_busy;
    qint64 m_longestNs = 0;
};

struct Figures
{
    const char *name;
    int transactions;
    qint64 wireChars;
    QList<QByteArray> commands; // the same transactions, for the floor
};

// The link whose port the floor borrows between the runs, and the port's path.
struct Floor
{
    SerialLink &link;
    QString path;

    // Runs commands by the blocking client, the link's port closed meanwhile;
    // the seconds they took, or a negative number when one failed.
    double run(const QList<QByteArray> &commands) const
    {
        link.ClosePort();
        BlockingClient client;
        double seconds = -1;
        if (client.open(path)) {
            QElapsedTimer clock;
            clock.start();
            bool answered = true;
            for (const QByteArray &command : commands)
                answered &= !client.transact(command).isEmpty();
            seconds = answered ? clock.nsecsElapsed() / 1e9 : -1;
        }
        client.close();
        link.OpenPort();
        return seconds;
    }
};

QList<QByteArray> ProgramReads(int p, bool lm)
{
    QList<QByteArray> commands;
    for (const int offset : ProgramReadOffsets(lm))
        commands.append(ReadCommand(ProgramBase(p) + offset));
    return commands;
}

QList<QByteArray> ProgramWrites(int p, const ProgramRecord &program)
{
    const QByteArray image = EncodeProgram(program);
    QList<QByteArray> commands;
    for (const int offset : ProgramSendOffsets())
        commands.append(WriteCommand(ProgramBase(p) + offset, quint8(image[offset])));
    return commands;
}

QList<QByteArray> ReagentReads()
{
    QList<QByteArray> commands;
    for (int n = 1; n <= ReagentCount; ++n) {
        for (int i = 0; i < NameWidth; ++i)
            commands.append(ReadCommand(ReagentBase(n) + i));
    }
    return commands;
}

// Runs transfer `runs` times and prints the best and the median run: the
// wire time, the time measured and their ratio, the CPU share and the longest
// stall. False when a transfer failed.
bool Measure(const Figures &figures, int runs, StallMeter &stalls, YesDialogs &dialogs,
             const Floor &floor, const std::function<void()> &transfer)
{
    struct Run
    {
        double wall;
        double cpu;
        double stallMs;
        double floor;
    };
    QList<Run> results;
    for (int i = 0; i < runs; ++i) {
        const int failuresBefore = dialogs.failures;
        stalls.reset();
        QElapsedTimer clock;
        const double cpuBefore = CpuSeconds();
        clock.start();
        transfer();
        const Run run{clock.nsecsElapsed() / 1e9, CpuSeconds() - cpuBefore, stalls.longestMs(),
                      floor.run(figures.commands)};
        results.append(run);
        if (dialogs.failures != failuresBefore || run.floor < 0) {
            std::fprintf(stderr, "%s: the transfer failed\n", figures.name);
            return false;
        }
    }
    std::sort(results.begin(), results.end(),
              [](const Run &a, const Run &b) { return a.wall < b.wall; });
    const double wire = figures.wireChars * SecondsPerChar;
    double longestStall = 0;
    for (const Run &run : results)
        longestStall = qMax(longestStall, run.stallMs);
    for (const auto &[label, run] : {std::pair{"best", results.first()},
                                     std::pair{"median", results.at(results.size() / 2)}}) {
        std::printf("%-26s %-6s %5d transactions  wire %8.3f s  measured %8.3f s  ratio %.4f  "
                    "floor %8.3f s  ratio to floor %.4f  CPU %.2f %%\n",
                    figures.name, label, figures.transactions, wire, run.wall, run.wall / wire,
                    run.floor, run.wall / run.floor, 100 * run.cpu / run.wall);
    }
    std::printf("%-26s longest stall over %d run(s): %.1f ms\n", figures.name, runs, longestStall);
    std::fflush(stdout);
    return true;
}

// A store with `named` EM programs (1 to named) and 200 reagent names, as an
// instrument would hold them; the other programs unnamed.
ProgramStore InstrumentStore(int named)
{
    ProgramStore store;
    for (int n = 1; n <= ReagentCount; ++n)
        store.Reagents[n] = FitName("Reagent " + QByteArray::number(n), false);
    for (int p = 1; p <= ProgramCount; ++p) {
        ProgramRecord &program = store.Programs[p];
        program = ProgramRecord::empty();
        if (p > named)
            continue;
        program.Name = FitName("Program " + QByteArray::number(p), false);
        for (int v = 1; v <= VialCount; ++v)
            program.Vials[v] = VialStep{v + 1, v % 6, v % 2, 1, v, v % 3 ? 0 : 40};
        RecomputeDuration(program);
    }
    return store;
}

// Quenor's folder, settings and a paced emulator seeded with seed, and the
// main window connected to it.
class Setup
{
public:
    bool start(const QString &seed)
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.path());
        QFile::remove(m_folder.filePath(QStringLiteral("Quenor.ini")));
        QFile::copy(seed, m_folder.filePath(QStringLiteral("Quenor.ini")));
        m_path =
            StartEmulator(m_emulator, {QStringLiteral("--pace"), QStringLiteral("--seed"), seed});
        const QString &path = m_path;
        if (path.isEmpty()) {
            std::fprintf(stderr, "the emulator did not start: %s\n", QUENOR_EMULATOR_PATH);
            return false;
        }
        {
            QSettings settings = AppSettings::Open();
            for (int port = 2; port <= 16; ++port)
                settings.setValue(AppSettings::PortKey(port),
                                  m_folder.filePath(QStringLiteral("none")));
            settings.setValue(AppSettings::PortKey(1), path);
            settings.setValue(AppSettings::CommPort, QStringLiteral("1"));
        }
        m_window = std::make_unique<FrmMain>(m_store, dialogs, 1000);
        m_window->load(m_folder.path());
        m_window->show();
        if (m_window->windowTitle() != ConnectionView::connectedCaption(1)) {
            std::fprintf(stderr, "not connected to %s\n", qPrintable(path));
            return false;
        }
        return true;
    }
    ~Setup()
    {
        if (m_window)
            m_window->close();
        m_window.reset();
        m_emulator.terminate();
        m_emulator.waitForFinished(5000);
    }

    FrmMain &window() { return *m_window; }
    Floor floor() { return {m_window->link(), m_path}; }
    const ProgramStore &store() const { return m_store; }
    QString folder() const { return m_folder.path(); }
    template<typename T> T *find(const char *name)
    {
        return m_window->findChild<T *>(QLatin1StringView(name));
    }
    void showProgram(int p) { find<QLineEdit>("txtReadProgram")->setText(QString::number(p)); }

    YesDialogs dialogs;

private:
    QTemporaryDir m_folder;
    QProcess m_emulator;
    QString m_path;
    ProgramStore m_store;
    std::unique_ptr<FrmMain> m_window;
};

bool SingleTransfers(StallMeter &stalls)
{
    Setup setup;
    if (!setup.start(QStringLiteral(QUENOR_DEMO_STORE)))
        return false;
    constexpr int Runs = 5;
    bool ok = true;
    const Floor floor = setup.floor();
    setup.showProgram(4); // EM
    ok &= Measure(
        {"send program (EM)", 138, 138 * WriteChars, ProgramWrites(4, setup.store().Programs[4])},
        Runs, stalls, setup.dialogs, floor,
        [&] { setup.find<QPushButton>("cmdSendProgram")->click(); });
    ok &=
        Measure({"read EM program", 138, 138 * ReadChars, ProgramReads(4, false)}, Runs, stalls,
                setup.dialogs, floor, [&] { setup.find<QPushButton>("cmdReadProgram")->click(); });
    setup.showProgram(1); // LM
    ok &=
        Measure({"read LM program", 78, 78 * ReadChars, ProgramReads(1, true)}, Runs, stalls,
                setup.dialogs, floor, [&] { setup.find<QPushButton>("cmdReadProgram")->click(); });
    ok &= Measure({"Read ALL reagents", 2600, 2600 * ReadChars, ReagentReads()}, 1, stalls,
                  setup.dialogs, floor,
                  [&] { setup.find<QPushButton>("cmdReadAllReagents")->click(); });
    return ok;
}

// Calls a function with every event the application delivers, while it lives.
class EventWatch : public QObject
{
public:
    explicit EventWatch(std::function<void(QObject *, QEvent *)> watch)
        : m_watch(std::move(watch))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        m_watch(watched, event);
        return false;
    }

private:
    std::function<void(QObject *, QEvent *)> m_watch;
};

enum class Whole { ReadAndSend, SendOnly, Compare };

// Reads and sends the whole instrument, one with 20 named programs: every
// program is read whole (138 bytes each, the EM unnamed ones too) and sent
// whole. Or the send alone, or the comparison.
bool WholeInstrument(StallMeter &stalls, Whole mode)
{
    QTemporaryDir seeds;
    const QString seed = seeds.path() + u'/';
    ProgramStore store = InstrumentStore(20);
    store.AppPath = seed;
    store.SettledReagents = store.Reagents;
    for (int number = 0; number <= ProgramCount; ++number)
        SaveStore(store, number);

    Setup setup;
    if (!setup.start(seed + QStringLiteral("Quenor.ini")))
        return false;
    constexpr int Transactions = ReagentCount * NameWidth + ProgramCount * 138;
    QList<QByteArray> reads = ReagentReads();
    QList<QByteArray> writes;
    for (int n = 1; n <= ReagentCount; ++n) {
        const QByteArray name = ReagentNameBytes(store.Reagents[n]);
        for (int i = 0; i < NameWidth; ++i)
            writes.append(WriteCommand(ReagentBase(n) + i, quint8(name[i])));
    }
    for (int p = 1; p <= ProgramCount; ++p) {
        reads += ProgramReads(p, store.Programs[p].Type == 0);
        writes += ProgramWrites(p, store.Programs[p]);
    }
    const Floor floor = setup.floor();
    bool ok = true;
    if (mode == Whole::Compare) {
        // From the progress window going (right after the last byte) to the
        // comparison window on the screen.
        QElapsedTimer sinceLastByte;
        qint64 toShownNs = -1;
        qint64 toPaintedNs = -1;
        EventWatch watch([&](QObject *object, QEvent *event) {
            if (event->type() == QEvent::Hide && object->objectName() == u"frmTransferAll")
                sinceLastByte.start();
            if (object->objectName() != u"frmCompare" || !sinceLastByte.isValid())
                return;
            if (event->type() == QEvent::Show && toShownNs < 0)
                toShownNs = sinceLastByte.nsecsElapsed();
            if (event->type() == QEvent::Paint && toPaintedNs < 0)
                toPaintedNs = sinceLastByte.nsecsElapsed();
        });
        ok &=
            Measure({"compare with Quenor", Transactions, qint64(Transactions) * ReadChars, reads},
                    1, stalls, setup.dialogs, floor, [&] {
                        setup.find<QAction>("mnCompare")->trigger();
                        // As the event loop turns after the click: the window is painted.
                        QElapsedTimer wait;
                        wait.start();
                        while (toPaintedNs < 0 && wait.elapsed() < 5000)
                            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                    });
        std::printf("compare with Quenor: last byte to the result window shown %.1f ms, painted "
                    "%.1f ms (target < 100 ms)\n",
                    toShownNs / 1e6, toPaintedNs / 1e6);
        return ok;
    }
    if (mode == Whole::ReadAndSend)
        ok &=
            Measure({"read all", Transactions, qint64(Transactions) * ReadChars, reads}, 1, stalls,
                    setup.dialogs, floor, [&] { setup.find<QAction>("mnReadAll")->trigger(); });
    // The send alone: without a history, there is nothing to check on the
    // instrument first (the check is a compare, measured with --compare).
    QFile::remove(setup.folder() + QStringLiteral("/Quenor.history"));
    ok &= Measure({"send all", Transactions, qint64(Transactions) * WriteChars, writes}, 1, stalls,
                  setup.dialogs, floor, [&] { setup.find<QAction>("mnSendAll")->trigger(); });
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    StallMeter stalls;
    bool ok = true;
    if (arguments.contains(QStringLiteral("--send-all")))
        ok = WholeInstrument(stalls, Whole::SendOnly);
    else if (arguments.contains(QStringLiteral("--whole")))
        ok = WholeInstrument(stalls, Whole::ReadAndSend);
    else if (arguments.contains(QStringLiteral("--compare")))
        ok = WholeInstrument(stalls, Whole::Compare);
    else
        ok = SingleTransfers(stalls);
    return ok ? 0 : 1;
}
