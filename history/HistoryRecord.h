#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Quenor.history: the history of every program and reagent name that Quenor
// read, sent, imported, exported, printed or otherwise moved. It lies in the
// folder of the Quenor.ini in use and is only ever appended to; no record is
// rewritten or removed. Each record holds the digest of the line before it, so
// that a record removed, edited or moved breaks the chain.
//
// The file is UTF-8 text, one record a line, every line ending in LF (0x0A).
// A line is one JSON object written compactly (no white space between its
// tokens); readers must not depend on the order of its keys. A last line
// without its LF is a write that was cut off (a power cut, a full disk): it
// stays as it is and the next record begins on a new line after it.
//
// The keys of a record ("at", "why", "c" and "sha" may be left out):
//
//   "seq"  sequence number: 1 for the first record of the file, then one more
//          for each record.
//   "t"    the time of the record in UTC, ISO 8601 with milliseconds:
//          "2025-03-14T09:26:53.589Z".
//   "tz"   the offset of the local time from UTC at that moment, in seconds
//          (3600 for UTC+01:00).
//   "user" the operating system account that ran Quenor.
//   "op"   the operation: "read", "send", "import", "export", "read all",
//          "send all", "send changed", "print", "compare", "restore" or "take".
//   "kind" what the record is about: "program", "reagent" (a reagent name) or
//          "operation" (a whole operation: a read or send of everything, a
//          print job, a comparison).
//   "n"    the program number (1-99) or reagent number (1-200); 0 for an
//          operation.
//   "name" the name of the program or reagent without its trailing spaces;
//          empty for an operation.
//   "o"    the outcome: "done", "failed", "cancelled" or "not saved".
//   "at"   for "failed": the byte at which the transfer stopped, counted from
//          1; left out when it is not known.
//   "why"  the reason of a failure, a cancel or a failed save, in words; left
//          out when there is none.
//   "c"    the content involved, whole; left out when there is none. Its
//          characters are those of Windows-1252, the code page of the store
//          and the instrument (the five bytes Windows-1252 leaves undefined,
//          0x81, 0x8D, 0x8F, 0x90 and 0x9D, stand for U+0081 ... U+009D).
//          - program: an array of the lines of its section in Quenor.ini,
//            without their line ends, in the order Quenor.ini has them:
//            "Name=" and the 13 characters of the name (trailing spaces
//            included), "Duration=" and the total minutes, "Type=LM" or
//            "Type=EM", then for each vial nn from 01 to 24 "VnnReagent=",
//            "VnnAgit=", "VnnPause=", "VnnHrs=", "VnnMin=" and "VnnTemp=" with
//            its values; numbers in plain decimal ("0", "95", "-1"); 147 lines.
//            (The name is taken exactly as held, always 13 characters: one
//            with a line break in it spans two elements, and one that begins
//            with spaces keeps them here, where Quenor.ini's writer drops them.)
//          - reagent: a string, the 13 characters of the name, trailing spaces
//            included.
//          - operation: an array with one line per item it covered, "Program05="
//            or "R007=" followed by that item's "sha".
//   "sha"  SHA-256 of the content in its canonical form, in 64 lower-case
//          hexadecimal digits; present exactly when "c" is. The canonical
//          form is Windows-1252 bytes: for an array, each element followed by
//          CR LF (for a program exactly the bytes of its section in
//          Quenor.ini after the "[ProgramNN]" line); for a string, its
//          characters alone (a reagent name's 13 bytes).
//   "prev" SHA-256 of the previous line: the bytes of that line exactly as they
//          stand in the file, without its LF, in 64 lower-case hexadecimal
//          digits; 64 zeros in record 1.
//
// A line that is not a record, begins with "{" and is passed over by the
// chain (the next record's "prev" holds the digest of the record before it)
// is a write that was cut off; so is a whole record that the next record
// passes over in this way. The last records of a file have no later record to
// hold their digest: removing them, or editing the last one outside its
// content, leaves no trace in the file itself.

enum class HistoryOperation {
    Read,
    Send,
    Import,
    Export,
    ReadAll,
    SendAll,
    SendChanged,
    Print,
    Compare,
    Restore,
    Take,
};

enum class HistoryItemKind {
    Program,
    Reagent,   // a reagent name
    Operation, // a whole operation and its outcome
};

enum class HistoryOutcome {
    Done,
    Failed,
    Cancelled,
    NotSaved, // moved, but the store file could not be written
};

// One record of the history, one line of Quenor.history.
struct HistoryRecord
{
    qint64 sequence = 0;
    qint64 time = 0;   // UTC, milliseconds since 1970-01-01T00:00:00Z
    int utcOffset = 0; // seconds the local time then was ahead of UTC
    QString user;
    HistoryOperation operation = HistoryOperation::Read;
    HistoryItemKind kind = HistoryItemKind::Operation;
    int number = 0; // program 1-99, reagent 1-200, 0 for an operation
    QString name;   // without trailing spaces
    HistoryOutcome outcome = HistoryOutcome::Done;
    qint64 failedAt = 0; // the byte a failed transfer stopped at, from 1; 0 when not known
    QString reason;
    QString content;        // "c" in its canonical form, as text; empty when there is none
    QString contentDigest;  // "sha": empty exactly when content is
    QString previousDigest; // "prev"

    friend bool operator==(const HistoryRecord &, const HistoryRecord &) = default;
};

// "Quenor.history" in the folder appPath (which ends in a separator): the
// history beside the Quenor.ini of that folder.
QString HistoryFileName(const QString &appPath);

// The stable texts of the file ("read all", "reagent", "not saved") and back;
// an unknown text gives no value.
QString OperationText(HistoryOperation operation);
QString ItemKindText(HistoryItemKind kind);
QString OutcomeText(HistoryOutcome outcome);
std::optional<HistoryOperation> OperationFromText(QStringView text);
std::optional<HistoryItemKind> ItemKindFromText(QStringView text);
std::optional<HistoryOutcome> OutcomeFromText(QStringView text);

// How a record is shown in a table or a CSV file.
// The local time of the record, as it was where it was written:
// "2025-03-14 10:26:53".
QString RecordTimeText(const HistoryRecord &record);
// "Program 05", "Reagent 007", or the empty text for an operation.
QString RecordItemText(const HistoryRecord &record);
QString ItemText(HistoryItemKind kind, int number);
// "done", "failed at byte 37: no reply", "cancelled", "not saved: disk full".
QString RecordOutcomeText(const HistoryRecord &record);
