#include "WholeTransferWork.h"

#include "MemoryMap.h"

namespace {

constexpr int LmReadTransactions = ProgramHeaderBytes + LmVialCount * ProgramOffset::StepBytes;

} // namespace

WholeTransferWork::WholeTransferWork(Kind kind, const ProgramStore &local)
    : m_kind(kind)
{
    for (int p = 1; p <= ProgramCount; ++p) {
        const ProgramRecord &program = local.Programs[p];
        if (kind == Kind::Send)
            m_expected[p] = ProgramTransferBytes;
        else if (IsBlankName(program.Name))
            m_expected[p] = NameWidth;
        else
            m_expected[p] = program.Type == 0 ? LmReadTransactions : ProgramTransferBytes;
    }
}

void WholeTransferWork::reagentsDone(int n)
{
    m_reagentsDone = n;
}

void WholeTransferWork::programProgress(int p, int done, int total)
{
    // Within the name bytes a read cannot yet tell what follows; past them,
    // or for a program taken as unnamed, the total is the program's own.
    const bool known = m_kind == Kind::Send || done > NameWidth || total == NameWidth;
    m_expected[p] = known ? total : qMax(m_expected[p], done);
    m_done[p] = done;
}

qint64 WholeTransferWork::done() const
{
    qint64 done = qint64(m_reagentsDone) * NameWidth;
    for (int p = 1; p <= ProgramCount; ++p)
        done += m_done[p];
    return done;
}

qint64 WholeTransferWork::total() const
{
    qint64 total = qint64(ReagentCount) * NameWidth;
    for (int p = 1; p <= ProgramCount; ++p)
        total += m_expected[p];
    return total;
}
