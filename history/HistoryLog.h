#pragma once

#include "HistoryRecord.h"

#include <QMutex>
#include <QString>

#include <memory>
#include <optional>

class HistoryFile;
struct ProgramStore;

// The history of the running program: records appended to the
// Quenor.history beside the Quenor.ini in use (the store's AppPath, known
// once the store is loaded). Safe to use from the thread that saves in the
// background as well as from the window's.
//
// A history that cannot be written never stops an operation: the record is
// lost, the reason is kept, and the window reports it once per run
// (takeFailureToReport) when the operation has ended.
class HistoryLog
{
public:
    explicit HistoryLog(const ProgramStore &store);
    ~HistoryLog();
    HistoryLog(const HistoryLog &) = delete;
    HistoryLog &operator=(const HistoryLog &) = delete;

    // The history file, beside the store file.
    QString path() const;

    // Appends record (its sequence number, time, user and digests are filled
    // in). False when it could not be written, or no store file is in use yet
    // (the store was never loaded).
    bool record(HistoryRecord record);

    // The first failure of this run, once: the file and why it could not be
    // written; nothing when all was written or the failure was reported.
    struct Failure
    {
        QString path;
        QString reason;
    };
    std::optional<Failure> takeFailureToReport();

private:
    const ProgramStore &m_store;
    mutable QMutex m_mutex;
    std::unique_ptr<HistoryFile> m_file;
    std::optional<Failure> m_failure;
    bool m_reported = false;
};
