#include "StoreSaveQueue.h"

#include "store/StoreFile.h"

StoreSaveQueue::StoreSaveQueue()
    : m_thread([this] { run(); })
{}

StoreSaveQueue::~StoreSaveQueue()
{
    finish();
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void StoreSaveQueue::save(const ProgramStore &store, int number)
{
    // Only what the save writes is copied.
    Job job;
    job.store.AppPath = store.AppPath;
    job.number = number;
    if (number == 0)
        job.store.Reagents = store.Reagents;
    else
        job.store.Programs[number] = store.Programs[number];
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_changed.notify_all();
}

bool StoreSaveQueue::finish(QString *error)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_jobs.empty() && !m_saving; });
    if (m_failed && error)
        *error = m_error;
    return !m_failed;
}

void StoreSaveQueue::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_jobs.empty())
            return; // stopping, with nothing left to save
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        if (m_failed) {
            m_changed.notify_all(); // dropped: a wait for the queue to empty may end
            continue;
        }
        m_saving = true;
        lock.unlock();
        QString error;
        const bool saved = SaveStore(job.store, job.number, &error);
        lock.lock();
        m_saving = false;
        if (!saved) {
            m_failed = true;
            m_error = error;
        }
        m_changed.notify_all();
    }
}
