/*
 * Serializes appends to the history file beside the store file. record takes the mutex, gives up
 * while the store has no AppPath, keeps one HistoryFile for the current path and hands it the
 * record. Only the first failure of a run is kept, and takeFailureToReport gives it out once.
 */
#include "HistoryLog.h"

#include "HistoryFile.h"
#include "store/ProgramStore.h"

HistoryLog::HistoryLog(const ProgramStore &store)
    : m_store(store)
{}

HistoryLog::~HistoryLog() = default;

QString HistoryLog::path() const
{
    return HistoryFileName(m_store.AppPath);
}

bool HistoryLog::record(HistoryRecord record)
{
    const QMutexLocker lock(&m_mutex);
    // Before the store is loaded there is no Quenor.ini, and so no history, in use.
    if (m_store.AppPath.isEmpty())
        return false;
    const QString file = path();
    // A new HistoryFile is made whenever the path changes, since the chain end it remembers
    // belongs to one file.
    if (!m_file || m_file->path() != file)
        m_file = std::make_unique<HistoryFile>(file);
    QString error;
    if (m_file->append(record, &error))
        return true;
    if (!m_failure && !m_reported)
        m_failure = Failure{file, error};
    return false;
}

std::optional<HistoryLog::Failure> HistoryLog::takeFailureToReport()
{
    const QMutexLocker lock(&m_mutex);
    std::optional<Failure> failure;
    std::swap(failure, m_failure);
    if (failure)
        m_reported = true;
    return failure;
}
