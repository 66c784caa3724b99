#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <sys/resource.h>

// What the serial benchmarks share: the emulator program in a process of its
// own, the time a character takes on the line, and this process's CPU time.

// A character at 9600 baud: start bit, 8 data bits, stop bit.
inline constexpr double SecondsPerChar = 10.0 / 9600.0;

// The CPU time this process has used, user and system.
inline double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) {
        return double(t.tv_sec) + t.tv_usec / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Starts quenor-emulator (the program built beside the benchmarks) with
// arguments in process and returns the path of its pty, or the empty text
// when it did not come up.
inline QString StartEmulator(QProcess &emulator, const QStringList &arguments)
{
    emulator.start(QStringLiteral(QUENOR_EMULATOR_PATH), arguments);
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
