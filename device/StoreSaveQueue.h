#pragma once

#include "history/HistoryRecord.h"
#include "store/ProgramStore.h"

#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <deque>
#include <memory>

class HistoryLog;
class QThread;

// Saves to Quenor.ini, and appends to the history, on a thread of their own,
// one after another in the order asked, so that a transfer of many programs
// does not leave the serial line idle while the disk writes and syncs the
// files. Each save works on a copy of what it writes, taken when it is asked
// for. Once a save has failed, the saves after it are dropped: the file then
// holds what was saved before. History records are never dropped.
class StoreSaveQueue
{
public:
    StoreSaveQueue();
    // Ends the saves asked for first.
    ~StoreSaveQueue();
    StoreSaveQueue(const StoreSaveQueue &) = delete;
    StoreSaveQueue &operator=(const StoreSaveQueue &) = delete;

    // Asks for SaveStore(store, number): program number, or 0 for the reagent names.
    void save(const ProgramStore &store, int number);
    // Asks for record to be appended to history. With ofSave, the record is
    // about the save asked for just before it: when that save failed (or was
    // dropped), the record's outcome becomes "not saved", with the reason.
    void record(HistoryLog &history, const HistoryRecord &record, bool ofSave = false);
    // Waits until every save asked for has ended. False when one failed;
    // error (when given) then tells why.
    bool finish(QString *error = nullptr);

private:
    struct Job
    {
        ProgramStore store;
        int number = 0;
        HistoryLog *history = nullptr; // set: a record to append, not a save
        HistoryRecord record;
        bool ofSave = false;
    };
    void push(Job job);
    void run();

    QMutex m_mutex;
    QWaitCondition m_changed;
    std::deque<Job> m_jobs;
    bool m_saving = false; // a job has been taken and is being written
    bool m_stopping = false;
    bool m_failed = false;
    QString m_error;
    std::unique_ptr<QThread> m_thread;
};
