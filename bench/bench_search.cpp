// Measures the device search with the program's reply period of 1000 ms:
// with no instrument and 1, 4 and 16 silent ports that open (pseudo-terminals
// nobody answers on), and with the paced instrument emulator on COM16 beside
// 15 silent ports. Prints the time each search took.

#include "device/ConnectionView.h"
#include "device/DeviceSearch.h"
#include "device/SerialLink.h"
#include "ui/AppSettings.h"

#include "SerialBench.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#include <vector>

namespace {

// A port that opens and never answers: a pseudo-terminal whose other end
// nobody reads.
struct SilentPort
{
    int master = -1;
    QString path;

    bool open()
    {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
            return false;
        path = QString::fromLocal8Bit(::ptsname(master));
        return true;
    }
    ~SilentPort()
    {
        if (master >= 0)
            ::close(master);
    }
};

class Outcome : public ConnectionView
{
public:
    int port = 0;
    void showConnected(int p) override { port = p; }
    void showNotConnected() override { port = 0; }
};

// Points ports 1 to silent.size() at the silent ports, port 16 at instrument
// (when given) and every other port at a path that does not exist.
void MapPorts(const std::vector<std::unique_ptr<SilentPort>> &silent, const QString &instrument,
              const QString &nowhere)
{
    QSettings settings = AppSettings::Open();
    settings.remove(QLatin1StringView(AppSettings::CommPort));
    for (int port = 1; port <= PortCount; ++port) {
        QString path = nowhere;
        if (port <= int(silent.size()))
            path = silent[std::size_t(port - 1)]->path;
        if (port == PortCount && !instrument.isEmpty())
            path = instrument;
        settings.setValue(AppSettings::PortKey(port), path);
    }
}

bool Search(const char *what, int expectedPort)
{
    SerialLink link(1000);
    link.applyLineSettings();
    Outcome outcome;
    QElapsedTimer clock;
    clock.start();
    ConnectDevice(link, outcome);
    const double seconds = clock.nsecsElapsed() / 1e9;
    std::printf("%-40s %6.3f s  (target <= 6.5 s)  %s\n", what, seconds,
                outcome.port ? qPrintable(ConnectionView::connectedCaption(outcome.port))
                             : qPrintable(ConnectionView::notConnectedCaption()));
    return outcome.port == expectedPort;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    const QString nowhere = settingsDir.filePath(QStringLiteral("no-such-port"));

    bool ok = true;
    for (const int k : {1, 4, 16}) {
        std::vector<std::unique_ptr<SilentPort>> silent;
        for (int i = 0; i < k; ++i) {
            silent.push_back(std::make_unique<SilentPort>());
            if (!silent.back()->open()) {
                std::fprintf(stderr, "cannot open a pseudo-terminal\n");
                return 1;
            }
        }
        MapPorts(silent, {}, nowhere);
        const QByteArray what = "no instrument, " + QByteArray::number(k) + " silent port(s)";
        ok &= Search(what.constData(), 0);
    }

    QProcess emulator;
    const QString instrument = StartEmulator(emulator, {QStringLiteral("--pace")});
    if (instrument.isEmpty()) {
        std::fprintf(stderr, "the emulator did not start: %s\n", QUENOR_EMULATOR_PATH);
        return 1;
    }
    std::vector<std::unique_ptr<SilentPort>> silent;
    for (int i = 0; i < 15; ++i) {
        silent.push_back(std::make_unique<SilentPort>());
        if (!silent.back()->open())
            return 1;
    }
    MapPorts(silent, instrument, nowhere);
    ok &= Search("instrument on COM16, 15 silent ports", 16);
    emulator.terminate();
    emulator.waitForFinished(5000);
    return ok ? 0 : 1;
}
