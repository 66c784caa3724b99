/*
 * Keeps, for each program, the transactions done and the transactions expected, and adds them to
 * the reagent names' share in done() and total(). The constructor sets the first guesses, and
 * programProgress() replaces them as ByteProgress reports come in.
 */
#include "WholeTransferWork.h"

#include "MemoryMap.h"

namespace {

constexpr int LmReadTransactions = ProgramHeaderBytes + LmVialCount * ProgramOffset::StepBytes;

} // namespace

namespace {

QList<int> AllPrograms()
{
    QList<int> programs;
    for (int p = 1; p <= ProgramCount; ++p)
        programs.append(p);
    return programs;
}

} // namespace

WholeTransferWork::WholeTransferWork(Kind kind, const ProgramStore &local)
    : WholeTransferWork(kind, local, ReagentCount, AllPrograms())
{}

WholeTransferWork::WholeTransferWork(Kind kind, const ProgramStore &local, int reagentCount,
                                     const QList<int> &programs)
    : m_kind(kind)
    , m_reagentCount(reagentCount)
{
    for (const int p : programs) {
        // Only a read can take 78, and it guesses LM from the type of the program held on this PC.
        const bool lm = kind == Kind::Read && local.Programs[p].Type == 0;
        m_expected[p] = lm ? LmReadTransactions : ProgramTransferBytes;
    }
}

void WholeTransferWork::reagentsDone(int n)
{
    m_reagentsDone = n;
}

void WholeTransferWork::programProgress(int p, int done, int total)
{
    // Until its type byte has come in, a read cannot tell what follows; from
    // then on the total is the program's own.
    const bool known = m_kind == Kind::Send || done >= ProgramHeaderBytes;
    // If this PC holds an LM program (78) but the instrument holds EM, the guess stays 78 until
    // done reaches ProgramHeaderBytes, and then becomes 138.
    m_expected[p] = known ? total : qMax(m_expected[p], done);
    m_done[p] = done;
}

qint64 WholeTransferWork::done() const
{
    // Five names done count as 5 x 13 = 65 transactions.
    qint64 done = qint64(m_reagentsDone) * NameWidth;
    for (int p = 1; p <= ProgramCount; ++p)
        done += m_done[p];
    return done;
}

qint64 WholeTransferWork::total() const
{
    qint64 total = qint64(m_reagentCount) * NameWidth;
    for (int p = 1; p <= ProgramCount; ++p)
        total += m_expected[p];
    return total;
}
