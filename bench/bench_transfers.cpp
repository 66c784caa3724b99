// Measures the transfers through the real main window against the paced
// instrument emulator in its own process, over a pty at 9600 baud: a program
// sent (138 transactions), an EM program and an LM program read (138 and 78)
// and all reagent names read (2,600). For each it prints the time the
// characters need on the wire, the time measured and their ratio, the share of
// one core this process used, and the longest time the event loop went without
// looking for events (how long the window could not repaint or react).

#include "app/FrmMain.h"
#include "ui/AppSettings.h"
#include "ui/Dialogs.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr double SecondsPerChar = 10.0 / 9600.0; // start, 8 data and stop bit
// "!125,HHHH" CR and "?125,HHHH,HH" CR; "!126,HHHH,HH" CR and the same reply.
constexpr int ReadChars = 10 + 13;
constexpr int WriteChars = 13 + 13;

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) {
        return double(t.tv_sec) + t.tv_usec / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

QString StartEmulator(QProcess &emulator, const QString &seed)
{
    emulator.start(QStringLiteral(QUENOR_EMULATOR_PATH),
                   {QStringLiteral("--pace"), QStringLiteral("--seed"), seed});
    const QByteArray marker = "Quenor emulator on ";
    QByteArray output;
    while (emulator.waitForReadyRead(5000)) {
        output += emulator.readAllStandardOutput();
        const qsizetype at = output.indexOf(marker);
        const qsizetype end = output.indexOf('\n', at);
        if (at >= 0 && end > at)
            return QString::fromLocal8Bit(output.mid(at + marker.size(), end - at - marker.size()))
                .trimmed();
    }
    return {};
}

// Answers every question with Yes and counts the other messages.
class YesDialogs final : public Dialogs
{
public:
    int messages = 0;
    Answer message(QWidget *, const QString &, const QString &, Icon, Buttons buttons) override
    {
        if (buttons != Buttons::YesNo)
            ++messages;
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
};

bool Measure(const Figures &figures, StallMeter &stalls, YesDialogs &dialogs,
             const std::function<void()> &transfer)
{
    const int messagesBefore = dialogs.messages;
    stalls.reset();
    QElapsedTimer clock;
    const double cpuBefore = CpuSeconds();
    clock.start();
    transfer();
    const double wall = clock.nsecsElapsed() / 1e9;
    const double cpu = CpuSeconds() - cpuBefore;
    const double wire = figures.wireChars * SecondsPerChar;
    std::printf("%-22s %5d transactions  wire %7.3f s  measured %7.3f s  ratio %.4f  CPU %.2f %%  "
                "longest stall %.1f ms\n",
                figures.name, figures.transactions, wire, wall, wall / wire, 100 * cpu / wall,
                stalls.longestMs());
    if (dialogs.messages != messagesBefore) {
        std::fprintf(stderr, "%s: the transfer failed\n", figures.name);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir folder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    const QString seed = QStringLiteral(QUENOR_DEMO_STORE);
    QFile::copy(seed, folder.filePath(QStringLiteral("Quenor.ini")));

    QProcess emulator;
    const QString path = StartEmulator(emulator, seed);
    if (path.isEmpty()) {
        std::fprintf(stderr, "the emulator did not start: %s\n", QUENOR_EMULATOR_PATH);
        return 1;
    }
    {
        QSettings settings = AppSettings::Open();
        for (int port = 2; port <= 16; ++port)
            settings.setValue(AppSettings::PortKey(port), folder.filePath(QStringLiteral("none")));
        settings.setValue(AppSettings::PortKey(1), path);
        settings.setValue(AppSettings::CommPort, QStringLiteral("1"));
    }

    ProgramStore store;
    YesDialogs dialogs;
    FrmMain window(store, dialogs, 1000);
    window.Load(folder.path());
    window.show();
    if (window.windowTitle() != ConnectionView::ConnectedCaption(1)) {
        std::fprintf(stderr, "not connected to %s\n", qPrintable(path));
        return 1;
    }
    const auto button = [&window](const char *name) {
        return window.findChild<QPushButton *>(QLatin1StringView(name));
    };
    const auto showProgram = [&window](int p) {
        window.findChild<QLineEdit *>(QStringLiteral("txtReadProgram"))
            ->setText(QString::number(p));
    };

    StallMeter stalls;
    bool ok = true;
    showProgram(4); // EM
    ok &= Measure({"send program (EM)", 138, 138 * WriteChars}, stalls, dialogs,
                  [&] { button("cmdSendProgram")->click(); });
    ok &= Measure({"read EM program", 138, 138 * ReadChars}, stalls, dialogs,
                  [&] { button("cmdReadProgram")->click(); });
    showProgram(1); // LM
    ok &= Measure({"read LM program", 78, 78 * ReadChars}, stalls, dialogs,
                  [&] { button("cmdReadProgram")->click(); });
    ok &= Measure({"Read ALL reagents", 2600, 2600 * ReadChars}, stalls, dialogs,
                  [&] { button("cmdReadAllReagents")->click(); });

    window.close();
    emulator.terminate();
    emulator.waitForFinished(5000);
    return ok ? 0 : 1;
}
