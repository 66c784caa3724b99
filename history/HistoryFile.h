#pragma once

#include "HistoryRecord.h"

#include <QString>

// Appends records to a history file (the format is described in
// HistoryRecord.h). Each record is written with one write and flushed to the
// disk before append returns; the file is never rewritten.
//
// The first append learns where the chain stands (the last record's sequence
// number and the digest of its line) from the end of the file only, reading
// backwards a chunk at a time until it meets the last complete line that is a
// record; lines after it that are not records are passed over, and a last line
// without its LF (a write cut off) stays as it is, the next record beginning
// on a new line. Later appends go on from what the last one wrote, unless the
// file's size shows that something else changed it: then its end is read again.
//
// One writer per file: two programs appending to the same history at the same
// moment are not kept apart.
class HistoryFile
{
public:
    explicit HistoryFile(const QString &path);

    QString path() const { return m_path; }

    // Fills in record's sequence number, time, local offset, user, content
    // digest and previous digest, and appends it. The folder is created when
    // it is missing. False when the history cannot be written, or the record
    // is not one the format allows (a number out of range for its kind, a
    // program's or operation's content whose last line has no CR LF);
    // error (when given) then says why, record is left unchanged, and the next
    // append learns the file's end again.
    bool append(HistoryRecord &record, QString *error = nullptr);

private:
    bool learnEnd(qint64 size, QString *error);

    QString m_path;
    bool m_known = false;   // the fields below hold the file's end
    qint64 m_knownSize = 0; // the size after the last write of this object
    bool m_endsInLineFeed = true;
    qint64 m_lastSequence = 0;
    QString m_lastDigest;
};
