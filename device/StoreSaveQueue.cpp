/*
 * Runs saves and history appends on one worker thread, in the order they are pushed. save and
 * record copy what they need into a Job. run pops jobs under m_mutex and drops the lock only while
 * writing; m_saving marks that gap, so finish waits until nothing is queued or being written.
 * After a save fails, later saves are dropped but records still run.
 */
#include "StoreSaveQueue.h"

#include "history/HistoryLog.h"
#include "store/StoreFile.h"

#include <QThread>

StoreSaveQueue::StoreSaveQueue()
    : m_thread(QThread::create([this] { run(); }))
{
    m_thread->start();
}

StoreSaveQueue::~StoreSaveQueue()
{
    // Draining first means each job queued before destruction runs before the thread is told to
    // stop.
    finish();
    {
        const QMutexLocker lock(&m_mutex);
        m_stopping = true;
    }
    m_changed.wakeAll();
    m_thread->wait();
}

void StoreSaveQueue::save(const ProgramStore &store, int number)
{
    // Only what the save writes is copied.
    Job job;
    job.store.AppPath = store.AppPath;
    job.number = number;
    // Number 0 copies only the reagent names and any other number copies only that program, so the
    // job stays small.
    if (number == 0)
        job.store.SettledReagents = store.SettledReagents;
    else
        job.store.Programs[number] = store.Programs[number];
    push(std::move(job));
}

void StoreSaveQueue::record(HistoryLog &history, const HistoryRecord &record, bool ofSave)
{
    Job job;
    job.history = &history;
    job.record = record;
    job.ofSave = ofSave;
    push(std::move(job));
}

void StoreSaveQueue::push(Job job)
{
    {
        const QMutexLocker lock(&m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_changed.wakeAll();
}

bool StoreSaveQueue::finish(QString *error)
{
    QMutexLocker lock(&m_mutex);
    // m_saving is checked too, because the deque is already empty while the last job is being
    // written.
    while (!m_jobs.empty() || m_saving)
        m_changed.wait(&m_mutex);
    if (m_failed && error)
        *error = m_error;
    return !m_failed;
}

void StoreSaveQueue::run()
{
    QMutexLocker lock(&m_mutex);
    for (;;) {
        while (!m_stopping && m_jobs.empty())
            m_changed.wait(&m_mutex);
        if (m_jobs.empty())
            return; // stopping, with nothing left to save
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        if (job.history) {
            // A record tied to a save takes m_error. Once m_failed is set, later saves are
            // dropped, so that is the first failure's reason.
            if (job.ofSave && m_failed) {
                job.record.outcome = HistoryOutcome::NotSaved;
                job.record.reason = m_error;
            }
            m_saving = true;
            lock.unlock();
            job.history->record(job.record);
            lock.relock();
            m_saving = false;
            m_changed.wakeAll();
            continue;
        }
        if (m_failed) {
            m_changed.wakeAll(); // dropped: a wait for the queue to empty may end
            continue;
        }
        m_saving = true;
        lock.unlock();
        QString error;
        const bool saved = SaveStore(job.store, job.number, &error);
        lock.relock();
        m_saving = false;
        if (!saved) {
            m_failed = true;
            m_error = error;
        }
        m_changed.wakeAll();
    }
}
