// Measures the start of Quenor as a user sees it, in a process of its own
// each time: from the launch to the safety notice on screen, and from the
// notice's OK to the main window painted, with a full store and no port that
// opens. It prints the median of each step over the runs, so that a slow
// start can be traced to the step that took the time.
//
// The parent launches this program again with --child and the launch time;
// the child runs the program's own start (QuenorApp with the real dialogs,
// offscreen), answers the notice as soon as it is painted, and prints the
// moment of each step in nanoseconds since the launch.

#include "app/QuenorApp.h"
#include "store/StoreFile.h"
#include "ui/AppSettings.h"
#include "ui/QtDialogs.h"

#include "FullStore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QIcon>
#include <QMessageBox>
#include <QPaintEvent>
#include <QProcess>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>

namespace {

qint64 MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The steps of the start, in the order they happen.
const char *const Steps[] = {
    "application created", "notice painted",      "notice answered", "loading window painted",
    "device search done",  "reagents loaded",     "programs loaded", "program 1 shown",
    "main window shown",   "main window painted",
};

// Stamps the steps the child sees from the outside, by the events of its windows.
class StepWatcher : public QObject
{
public:
    explicit StepWatcher(qint64 launchNs)
        : m_launch(launchNs)
    {}

    void stamp(const char *step)
    {
        if (!m_stamps.count(step))
            m_stamps[step] = MonotonicNs() - m_launch;
    }
    void print() const
    {
        for (const char *step : Steps) {
            const auto found = m_stamps.find(step);
            std::printf("%s=%lld\n", step, found == m_stamps.end() ? -1LL : found->second);
        }
        std::fflush(stdout);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || event->type() != QEvent::Paint)
            return false;
        // Stamped once painted: the event is handled here, then not again.
        widget->removeEventFilter(this);
        static_cast<QObject *>(widget)->event(event);
        widget->installEventFilter(this);
        if (auto *box = qobject_cast<QMessageBox *>(widget)) {
            stamp("notice painted");
            QTimer::singleShot(0, box, [this, box] {
                stamp("notice answered");
                box->accept();
            });
        } else if (widget->objectName() == u"frmLoad") {
            stamp("loading window painted");
            if (auto *bar = widget->findChild<QProgressBar *>(QStringLiteral("pbLoad")))
                QObject::connect(bar, &QProgressBar::valueChanged, this, [this](int value) {
                    static const char *const load[] = {"",
                                                       "device search done",
                                                       "",
                                                       "reagents loaded",
                                                       "programs loaded",
                                                       "program 1 shown"};
                    if (value > 0 && value < 6 && *load[value])
                        stamp(load[value]);
                });
        } else if (widget->objectName() == u"frmMain") {
            stamp("main window painted");
            QCoreApplication::quit();
        }
        return true;
    }

private:
    qint64 m_launch;
    std::map<std::string, qint64> m_stamps;
};

// Watches every top-level window as it appears.
class WindowSpotter : public QObject
{
public:
    explicit WindowSpotter(StepWatcher &watcher)
        : m_watcher(watcher)
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->isWindow()) {
            watched->installEventFilter(&m_watcher);
            if (watched->objectName() == u"frmMain")
                m_watcher.stamp("main window shown");
        }
        return false;
    }

private:
    StepWatcher &m_watcher;
};

int Child(int argc, char *argv[], qint64 launchNs, const QString &folder)
{
    StepWatcher watcher(launchNs);
    QApplication app(argc, argv);
    // As the program's own main() does.
    QCoreApplication::setApplicationName(QStringLiteral("Quenor"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quenor.Quenor"));
    QIcon icon;
    for (const QFileInfo &file : QDir(QStringLiteral(":/icons")).entryInfoList())
        icon.addFile(file.filePath());
    QApplication::setWindowIcon(icon);
    watcher.stamp("application created");

    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    WindowSpotter spotter(watcher);
    app.installEventFilter(&spotter);
    // The notice is answered as soon as it is painted; the rest of the start
    // follows as it does after the user's OK.
    QtDialogs dialogs;
    QuenorApp quenor(dialogs, folder);
    quenor.start();
    const int result = QApplication::exec();
    watcher.print();
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && qstrcmp(argv[1], "--child") == 0)
        return Child(argc, argv, QByteArray(argv[2]).toLongLong(), QString::fromLocal8Bit(argv[3]));

    QCoreApplication app(argc, argv);
    // bench_startup [runs] [--wrap "valgrind --tool=callgrind"]: the child may
    // run under a tool that tells where its time goes.
    QStringList arguments = QCoreApplication::arguments().mid(1);
    QStringList wrapper;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--wrap")); at >= 0) {
        wrapper = QProcess::splitCommand(arguments.value(at + 1));
        arguments.remove(at, qMin<qsizetype>(2, arguments.size() - at));
    }
    const int runs = arguments.isEmpty() ? 20 : arguments.first().toInt();
    QTemporaryDir folder;
    {
        // A full store, and every port a path that does not exist.
        ProgramStore store;
        store.AppPath = folder.path() + u'/';
        FillStore(store);
        for (int number = 0; number <= ProgramCount; ++number)
            SaveStore(store, number);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        QCoreApplication::setApplicationName(QStringLiteral("Quenor"));
        QSettings settings = AppSettings::Open();
        for (int port = 1; port <= 16; ++port)
            settings.setValue(AppSettings::PortKey(port),
                              folder.filePath(QStringLiteral("no-port-%1").arg(port)));
    }

    std::map<std::string, QList<qint64>> times;
    for (int run = 0; run < runs; ++run) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(environment);
        const qint64 launch = MonotonicNs();
        const QStringList childArguments = {QCoreApplication::applicationFilePath(),
                                            QStringLiteral("--child"), QString::number(launch),
                                            folder.path()};
        const QStringList command = wrapper + childArguments;
        child.start(command.first(), command.mid(1));
        if (!child.waitForFinished(600000) || child.exitCode() != 0) {
            std::fprintf(stderr, "the child did not end well: %s\n",
                         child.readAllStandardError().constData());
            return 1;
        }
        for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
            const qsizetype equals = line.indexOf('=');
            if (equals > 0)
                times[line.first(equals).toStdString()].append(line.mid(equals + 1).toLongLong());
        }
    }

    const auto median = [&times](const char *step) {
        QList<qint64> values = times[step];
        std::sort(values.begin(), values.end());
        return values.isEmpty() ? -1.0 : values.at(values.size() / 2) / 1e6;
    };
    std::printf("start of Quenor, full store, no port that opens: median of %d runs, ms since "
                "launch\n",
                runs);
    double before = 0;
    for (const char *step : Steps) {
        const double at = median(step);
        std::printf("  %-24s %8.1f  (+%.1f)\n", step, at, at - before);
        before = at;
    }
    const double launchToNotice = median("notice painted");
    const double okToMain = median("main window painted") - median("notice answered");
    std::printf("launch to notice %.1f ms; notice OK to main window %.1f ms; together %.1f ms\n",
                launchToNotice, okToMain, launchToNotice + okToMain);
    return 0;
}
