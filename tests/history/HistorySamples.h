#pragma once

#include "history/HistoryContent.h"

#include <QByteArray>
#include <QList>

// Programs, names and records for the history tests: every field differs from
// one sample to the next, so that a record mixed up with another shows.

// A named EM program of 24 vials (LM when lm), its values derived from seed.
inline ProgramRecord SampleProgram(int seed, bool lm = false)
{
    ProgramRecord program = ProgramRecord::empty();
    program.Name = FitName("Sample " + PadNumber(seed % 100, 2), false);
    program.Type = lm ? 0 : 1;
    for (int v = 1; v <= VialCount; ++v)
        program.Vials[v] = VialStep{
            (seed + v) % ReagentCount + 1,       v % 6, (seed + v) % 2, v % 24, (seed * v) % 60,
            v % 3 == 0 ? 0 : 4 + (seed + v) % 57};
    RecomputeDuration(program);
    return program;
}

// Record i of the sample histories: mostly programs sent, with now and then a
// reagent name read and a whole operation.
inline HistoryRecord SampleRecord(int i)
{
    if (i % 7 == 3)
        return NameHistoryRecord(HistoryOperation::Read, i % ReagentCount + 1,
                                 "Reagent " + QByteArray::number(i));
    if (i % 7 == 6) {
        HistoryRecord record = OperationHistoryRecord(
            HistoryOperation::SendAll,
            {ItemLine(HistoryItemKind::Program, 1, ProgramDigest(SampleProgram(i)))});
        record.outcome = HistoryOutcome::Failed;
        record.failedAt = i * 13;
        record.reason = QStringLiteral("no reply");
        return record;
    }
    return ProgramHistoryRecord(HistoryOperation::Send, i % ProgramCount + 1, SampleProgram(i));
}

// The lines of a history file's bytes, without their LFs (a last line
// without LF included).
inline QList<QByteArray> HistoryLines(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (bytes.endsWith('\n'))
        lines.removeLast();
    return lines;
}

// The bytes of a history file that holds lines, each ended by an LF.
inline QByteArray JoinedLines(const QList<QByteArray> &lines)
{
    QByteArray bytes;
    for (const QByteArray &line : lines)
        bytes += line + '\n';
    return bytes;
}
