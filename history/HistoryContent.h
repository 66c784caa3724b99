#pragma once

#include "HistoryRecord.h"
#include "store/ProgramStore.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

#include <optional>

// The content of a program or a reagent name as a history record holds it, its
// SHA-256 in the canonical form of HistoryRecord.h, and the program or name
// back from a recorded content.

// The lines of program's section in Quenor.ini without their line ends, in the
// order the store file writes them: Name (13 characters), Duration, Type (LM
// or EM), then the six keys of each of the 24 vials.
QStringList ProgramContent(const ProgramRecord &program);
// The 13 characters of a reagent name (padded or cut to 13, as the store holds it).
QStringList NameContent(QByteArrayView name);
// One line of an operation's content: "Program05=" or "R007=" and the item's
// digest. kind is Program or Reagent.
QString ItemLine(HistoryItemKind kind, int number, const QString &digest);

// SHA-256 of content in its canonical form for a record of that kind; the
// empty text for an empty content.
QString ContentDigest(HistoryItemKind kind, const QStringList &content);
QString ProgramDigest(const ProgramRecord &program);
QString NameDigest(QByteArrayView name);
// The first 16 hexadecimal digits of a digest, as tables and printouts show it.
QString ShortDigest(const QString &digest);

// The program a recorded content holds: every one of the 147 keys exactly
// once and no other, the name 13 characters of Windows-1252, "LM" or "EM",
// whole 32-bit numbers. Anything else gives no value.
std::optional<ProgramRecord> ProgramFromContent(const QStringList &content);
// The reagent name a recorded content holds (13 bytes), or no value when it is
// not one line of 13 characters of Windows-1252.
std::optional<QByteArray> NameFromContent(const QStringList &content);

// Records about one program, one reagent name or a whole operation, with
// kind, number, name, content and digest filled in; the outcome is Done until
// the caller says otherwise. An operation's items are ItemLine lines.
HistoryRecord ProgramHistoryRecord(HistoryOperation operation, int number,
                                   const ProgramRecord &program);
HistoryRecord NameHistoryRecord(HistoryOperation operation, int number, QByteArrayView name);
HistoryRecord OperationHistoryRecord(HistoryOperation operation, const QStringList &items);
