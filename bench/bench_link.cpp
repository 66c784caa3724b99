// Measures the serial link against the paced instrument emulator: 1,000 byte
// reads, one transaction each, over a pty at 9600 baud. Prints the time the
// characters need on the wire, the time measured, their ratio, and the share of
// one core this process used meanwhile. The same reads by the plainest
// blocking client (BlockingClient.h), run in turns with the link's over the
// same pty, give the floor the machine sets; Quenor's time is printed as a
// ratio to it too.

#include "device/SerialLink.h"
#include "device/core/HexText.h"
#include "device/core/MemoryRules.h"
#include "ui/AppSettings.h"

#include "BlockingClient.h"
#include "SerialBench.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr int Reads = 1000;
// The reads go in turns of this many, the link's and the floor's.
constexpr int Turn = 100;

int Address(int i)
{
    return (i * 4099 + 17) & 0xFFFF;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);

    // The port map lives in the settings: use a private copy, never the user's.
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());

    QProcess emulator;
    const QString path = StartEmulator(emulator, {QStringLiteral("--pace")});
    if (path.isEmpty()) {
        std::fprintf(stderr, "the emulator did not start: %s\n", QUENOR_EMULATOR_PATH);
        return 1;
    }
    AppSettings::Open().setValue(AppSettings::PortKey(1), path);

    SerialLink link(1000);
    link.applyLineSettings();
    link.setPortNumber(1);
    if (!link.OpenPort()) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        return 1;
    }
    link.SendCommand("F1"); // the first exchange settles the line

    BlockingClient floor;
    qint64 wireChars = 0;
    int unanswered = 0;
    double wall = 0;
    double floorWall = 0;
    double cpu = 0;
    for (int first = 0; first < Reads; first += Turn) {
        QElapsedTimer clock;
        const double cpuBefore = CpuSeconds();
        clock.start();
        for (int i = first; i < first + Turn; ++i) {
            const QByteArray command = ReadCommand(Address(i));
            link.SendCommand(command);
            const QByteArray reply = link.ReplyText();
            if (reply.mid(5, 4) != Hex4(Address(i)) || reply.size() != 12)
                ++unanswered;
            wireChars += 2 + command.size() + 1; // "!1", command, CR
            wireChars += reply.size() + 1;       // reply and its CR
        }
        wall += clock.nsecsElapsed() / 1e9;
        cpu += CpuSeconds() - cpuBefore;

        // The same reads by the floor, the link's port closed meanwhile.
        link.ClosePort();
        if (!floor.open(path)) {
            std::fprintf(stderr, "the floor cannot open %s\n", qPrintable(path));
            return 1;
        }
        clock.start();
        for (int i = first; i < first + Turn; ++i) {
            if (floor.transact(ReadCommand(Address(i))).size() != 12)
                ++unanswered;
        }
        floorWall += clock.nsecsElapsed() / 1e9;
        floor.close();
        link.OpenPort();
    }

    link.ClosePort();
    emulator.terminate();
    emulator.waitForFinished(5000);

    const double wire = wireChars * SecondsPerChar;
    std::printf("reads:              %d (%d without a proper reply)\n", Reads, unanswered);
    std::printf("characters on wire: %lld\n", static_cast<long long>(wireChars));
    std::printf("wire time:          %.3f s (%.3f ms a read)\n", wire, 1000 * wire / Reads);
    std::printf("measured time:      %.3f s (%.3f ms a read)\n", wall, 1000 * wall / Reads);
    std::printf("ratio:              %.4f (target <= 1.02)\n", wall / wire);
    std::printf("floor (blocking):   %.3f s, ratio to the wire %.4f\n", floorWall,
                floorWall / wire);
    std::printf("ratio to the floor: %.4f (target <= 1.01)\n", wall / floorWall);
    std::printf("CPU of this process: %.3f s, %.2f %% of one core (target < 2 %%)\n", cpu,
                100 * cpu / wall);
    return unanswered == 0 ? 0 : 1;
}
