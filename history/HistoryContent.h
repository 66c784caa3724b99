#pragma once

#include "HistoryRecord.h"
#include "store/ProgramStore.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

#include <optional>

// The content of a program, a reagent name or an operation as a history
// record holds it: the text of its canonical form (HistoryRecord.h), whose
// Windows-1252 bytes the digest is taken of; and the program or name back from
// a recorded content.

// Program's section in Quenor.ini without its header line, each line ended by
// CR LF: Name (13 characters), Duration, Type (LM or EM), then the six keys of
// each of the 24 vials, in the order the store file writes them.
QString ProgramContent(const ProgramRecord &program);
// The 13 characters of a reagent name (padded or cut to 13, as the store holds it).
QString NameContent(QByteArrayView name);
// One item of an operation's content: "Program05=" or "R007=" and the item's
// digest. kind is Program or Reagent.
QString ItemLine(HistoryItemKind kind, int number, const QString &digest);
// An operation's content: each item line ended by CR LF.
QString OperationContent(const QStringList &items);
// The lines of a program's or an operation's content, without their line ends.
QStringList ContentLines(const QString &content);

// A name as a table or a report shows it: padded or cut to 13 characters
// as the store holds it, then without its trailing spaces.
QString ShownName(QByteArrayView name);

// SHA-256 of content as Windows-1252 bytes; the empty text for an empty content.
QString ContentDigest(const QString &content);
QString ProgramDigest(const ProgramRecord &program);
QString NameDigest(QByteArrayView name);
// The first 16 hexadecimal digits of a digest, as tables and printouts show it.
QString ShortDigest(const QString &digest);

// The program a recorded content holds: the 147 lines in the order the store
// file writes them, the name 13 characters of Windows-1252, "LM" or "EM",
// whole 32-bit numbers. Anything else gives no value.
std::optional<ProgramRecord> ProgramFromContent(const QString &content);
// The reagent name a recorded content holds (13 bytes), or no value when it is
// not 13 characters of Windows-1252.
std::optional<QByteArray> NameFromContent(const QString &content);

// Records about one program, one reagent name or a whole operation, with
// kind, number, name, content and digest filled in; the outcome is Done until
// the caller says otherwise. An operation's items are ItemLine texts.
HistoryRecord ProgramHistoryRecord(HistoryOperation operation, int number,
                                   const ProgramRecord &program);
HistoryRecord NameHistoryRecord(HistoryOperation operation, int number, QByteArrayView name);
HistoryRecord OperationHistoryRecord(HistoryOperation operation, const QStringList &items);
