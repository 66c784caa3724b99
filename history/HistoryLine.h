#pragma once

#include "HistoryRecord.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// A record as one line of Quenor.history (the format is described in
// HistoryRecord.h) and back.

// The line of record, without its LF: one compact JSON object in UTF-8. Line
// breaks inside texts are written as JSON escapes, so the line holds no LF.
QByteArray HistoryLine(const HistoryRecord &record);

// The record a line holds, or no value when the line is not a record: not a
// JSON object, a key missing or of the wrong type, a text other than those of
// the format, a number out of its range, a digest that is not 64 lower-case
// hexadecimal digits, a content without its digest or a digest without content.
// Whether the digests match is for the chain check to say.
std::optional<HistoryRecord> ParseHistoryLine(QByteArrayView line);

// SHA-256 of bytes in 64 lower-case hexadecimal digits.
QString Sha256Hex(QByteArrayView bytes);

// The "prev" of the first record: 64 zeros.
QString FirstPreviousDigest();
