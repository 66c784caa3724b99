#pragma once

#include "HistoryRecord.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

// Reading a whole history file and checking its chain: every line a record,
// the sequence numbers following one another, each record's "prev" the digest
// of the line before it and each "sha" that of its content.

// The result of the check: intact, or the first place where the chain breaks
// and why. Writes that were cut off (a last line without its LF, or a line the
// next record passes over) are listed apart: they are no break, since the
// records after them still chain.
struct HistoryCheck
{
    enum class Break {
        None,
        NotARecord, // a line that is no record and no write cut off
        Digest,     // a record's content does not match its "sha": the content was edited
        Edited,     // a record's line does not match the digest the next record holds of it
        Removed,    // sequence numbers skip, and the records between are nowhere in the file
        Reordered,  // a record stands where another belongs
    };

    Break found = Break::None;
    qint64 sequence = 0;     // the record where the chain breaks; 0 for a line that is no record
    qint64 line = 0;         // the line where it breaks, counted from 1
    QString reason;          // the break in words
    QList<qint64> tornLines; // writes cut off, by line

    bool intact() const { return found == Break::None; }

    friend bool operator==(const HistoryCheck &, const HistoryCheck &) = default;
};

struct HistoryContents
{
    QList<HistoryRecord> records; // every record of the file in its order, writes cut off left out
    HistoryCheck check;
};

// The records the bytes of a history file hold, and the check of their chain.
// Once the chain breaks, the records after the break are still listed.
HistoryContents CheckHistory(QByteArrayView bytes);

// Reads the history file at path and checks it. A missing file is an empty,
// intact history. False when the file exists but cannot be read (or is no
// regular file); error (when given) then says why.
bool ReadHistory(const QString &path, HistoryContents &history, QString *error = nullptr);

// The check in words: "intact", or where and why the chain breaks; the writes
// cut off follow, when there are any.
QString CheckSummary(const HistoryCheck &check);
