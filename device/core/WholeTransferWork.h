#pragma once

#include "store/ProgramStore.h"

#include <QList>
#include <QtGlobal>

// How far a transfer of the whole instrument has come, in transactions, and
// how many it will make in all. Every reagent name takes 13. A program sent
// takes 138; a program read takes 138 (EM) or 78 (LM), which is known only
// once its type byte has come in: until then the program on this PC stands in
// for it, as the best guess of what the instrument holds. Since every
// transaction takes about the same time, done() and total() give the time left.
class WholeTransferWork
{
public:
    enum class Kind { Read, Send };
    // The whole instrument: all 200 names and 99 programs.
    WholeTransferWork(Kind kind, const ProgramStore &local);
    // A part of it: reagentCount names and the programs listed.
    WholeTransferWork(Kind kind, const ProgramStore &local, int reagentCount,
                      const QList<int> &programs);

    // n of the names are done.
    void reagentsDone(int n);
    // Program p (taken in ascending order, after the names) has done of the
    // total transactions its transfer now expects, as a ByteProgress tells it.
    void programProgress(int p, int done, int total);

    qint64 done() const;
    qint64 total() const;

private:
    Kind m_kind;
    int m_reagentCount = ReagentCount;
    int m_reagentsDone = 0;
    Numbered<int, ProgramCount> m_done{};     // transactions made for each program
    Numbered<int, ProgramCount> m_expected{}; // and those it is expected to take
};
