#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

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
