/*
 * Converts a record to one compact JSON line and back. HistoryLine writes every required key, adds
 * "at", "why", "c" and "sha" only when they hold something, and splits a program's or operation's
 * content into an array of lines. ParseHistoryLine checks that the line is a JSON object.
 * ParseObject then reads each key through small parsers that reject wrong types, unknown texts and
 * out-of-range numbers.
 */
#include "HistoryLine.h"

#include "HistoryContent.h"
#include "store/StoreConstants.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <limits>

namespace {

using namespace Qt::StringLiterals;

// The writer and the reader share these key constants, so changing one changes the file format for
// both sides at once.
const QString SequenceKey = u"seq"_s;
const QString TimeKey = u"t"_s;
const QString OffsetKey = u"tz"_s;
const QString UserKey = u"user"_s;
const QString OperationKey = u"op"_s;
const QString KindKey = u"kind"_s;
const QString NumberKey = u"n"_s;
const QString NameKey = u"name"_s;
const QString OutcomeKey = u"o"_s;
const QString FailedAtKey = u"at"_s;
const QString ReasonKey = u"why"_s;
const QString ContentKey = u"c"_s;
const QString DigestKey = u"sha"_s;
const QString PreviousKey = u"prev"_s;

constexpr int DigestLength = 64;
constexpr int MaxOffset = 24 * 3600; // seconds; the real ones stay within 14 hours

QString UtcTimeText(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone(0))
        .toString(u"yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"_s);
}

// Only lower-case hexadecimal is accepted, matching what Sha256Hex produces, so an upper-case
// digest makes the line no record.
bool IsDigest(const QString &text)
{
    if (text.size() != DigestLength)
        return false;
    for (const QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

// A whole number within low..high, or no value.
std::optional<qint64> WholeNumber(const QJsonValue &value, qint64 low, qint64 high)
{
    // toInteger returns the default for a non-number or a number with a fraction, so the lowest
    // qint64 marks "not whole". Every range passed here starts above it.
    constexpr qint64 NotWhole = std::numeric_limits<qint64>::min();
    const qint64 number = value.toInteger(NotWhole);
    if (number == NotWhole || number < low || number > high)
        return std::nullopt;
    return number;
}

// Together with LowestNumber, an operation's number can only be 0. Programs run from 1 to
// ProgramCount and reagents from 1 to ReagentCount.
int HighestNumber(HistoryItemKind kind)
{
    switch (kind) {
    case HistoryItemKind::Program:
        return ProgramCount;
    case HistoryItemKind::Reagent:
        return ReagentCount;
    case HistoryItemKind::Operation:
        break;
    }
    return 0;
}

int LowestNumber(HistoryItemKind kind)
{
    return kind == HistoryItemKind::Operation ? 0 : 1;
}

// Texts of the file mapped to their values; false for a text the format does not have.
template<typename Enum, typename FromText>
bool ParseText(const QJsonValue &value, FromText fromText, Enum &field)
{
    // fromText also runs on a non-string, which reads as the empty text, but the isString check
    // still rejects it, so a number in place of a text fails.
    const std::optional<Enum> parsed = fromText(value.toString());
    if (!value.isString() || !parsed)
        return false;
    field = *parsed;
    return true;
}

bool ParseString(const QJsonValue &value, QString &field)
{
    if (!value.isString())
        return false;
    field = value.toString();
    return true;
}

// An optional key: absent leaves field as it is.
bool ParseOptionalString(const QJsonValue &value, QString &field)
{
    return value.isUndefined() || ParseString(value, field);
}

// "c": an array of lines, each ended by CR LF in the content, or a string as it stands.
bool ParseContent(const QJsonValue &value, QString &content)
{
    // An absent key leaves content as it is. An array appends each line followed by CR LF, so
    // ["A","B"] gives "A\r\nB\r\n"; an empty array gives empty content, which must then have no
    // digest.
    if (value.isUndefined() || value.isString())
        return ParseOptionalString(value, content);
    if (!value.isArray())
        return false;
    const QJsonArray lines = value.toArray();
    for (const QJsonValueConstRef line : lines) {
        if (!line.isString())
            return false;
        content += line.toString();
        content += u"\r\n";
    }
    return true;
}

bool ParseTime(const QJsonValue &value, qint64 &time)
{
    const QString text = value.toString();
    // Only a UTC time ending in Z is taken, the form UtcTimeText writes. A non-string reads as
    // empty and fails here.
    if (!text.endsWith(u'Z'))
        return false;
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return false;
    time = parsed.toMSecsSinceEpoch();
    return true;
}

bool ParseObject(const QJsonObject &object, HistoryRecord &record)
{
    // The sequence range stops at 2^53, the largest span in which a double holds every whole
    // number exactly.
    const auto sequence = WholeNumber(object.value(SequenceKey), 1, qint64(1) << 53);
    const auto offset = WholeNumber(object.value(OffsetKey), -MaxOffset, MaxOffset);
    if (!sequence || !offset || !ParseTime(object.value(TimeKey), record.time) ||
        !ParseString(object.value(UserKey), record.user) ||
        !ParseText(object.value(OperationKey), OperationFromText, record.operation) ||
        !ParseText(object.value(KindKey), ItemKindFromText, record.kind) ||
        !ParseString(object.value(NameKey), record.name) ||
        !ParseText(object.value(OutcomeKey), OutcomeFromText, record.outcome) ||
        !ParseOptionalString(object.value(ReasonKey), record.reason) ||
        !ParseContent(object.value(ContentKey), record.content) ||
        !ParseOptionalString(object.value(DigestKey), record.contentDigest) ||
        !ParseString(object.value(PreviousKey), record.previousDigest))
        return false;
    record.sequence = *sequence;
    record.utcOffset = int(*offset);

    // The number is read after the kind because its allowed range depends on the kind.
    const auto number =
        WholeNumber(object.value(NumberKey), LowestNumber(record.kind), HighestNumber(record.kind));
    if (!number)
        return false;
    record.number = int(*number);

    const QJsonValue failedAt = object.value(FailedAtKey);
    // "at" is optional, but when present it must be at least 1, since HistoryLine writes it only
    // when it is above 0.
    if (!failedAt.isUndefined()) {
        const auto byte = WholeNumber(failedAt, 1, std::numeric_limits<qint64>::max());
        if (!byte)
            return false;
        record.failedAt = *byte;
    }

    if (!IsDigest(record.previousDigest))
        return false;
    // Content and its digest come together: empty content needs an empty digest, and otherwise the
    // digest must be 64 hexadecimal digits. Whether the digest matches the content is not checked
    // here.
    if (record.content.isEmpty())
        return record.contentDigest.isEmpty();
    return IsDigest(record.contentDigest);
}

} // namespace

QByteArray HistoryLine(const HistoryRecord &record)
{
    QJsonObject object;
    object.insert(SequenceKey, record.sequence);
    object.insert(TimeKey, UtcTimeText(record.time));
    object.insert(OffsetKey, record.utcOffset);
    object.insert(UserKey, record.user);
    object.insert(OperationKey, OperationText(record.operation));
    object.insert(KindKey, ItemKindText(record.kind));
    object.insert(NumberKey, record.number);
    object.insert(NameKey, record.name);
    object.insert(OutcomeKey, OutcomeText(record.outcome));
    if (record.failedAt > 0)
        object.insert(FailedAtKey, record.failedAt);
    if (!record.reason.isEmpty())
        object.insert(ReasonKey, record.reason);
    // ContentLines drops the line ends and ParseContent adds CR LF after every line. A program's
    // or operation's content therefore reads back unchanged only when its last line ends in CR LF.
    // A reagent's content is kept as one string.
    if (!record.content.isEmpty()) {
        if (record.kind == HistoryItemKind::Reagent)
            object.insert(ContentKey, record.content);
        else
            object.insert(ContentKey, QJsonArray::fromStringList(ContentLines(record.content)));
        object.insert(DigestKey, record.contentDigest);
    }
    object.insert(PreviousKey, record.previousDigest);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<HistoryRecord> ParseHistoryLine(QByteArrayView line)
{
    // Only a line that looks like an object is parsed at all: cheap for the
    // torn and foreign lines a damaged file may hold.
    if (!line.startsWith('{'))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    HistoryRecord record;
    if (!ParseObject(document.object(), record))
        return std::nullopt;
    return record;
}

QString Sha256Hex(QByteArrayView bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString FirstPreviousDigest()
{
    // Sixty-four zeros pass IsDigest, so the first record's "prev" parses like any other.
    return QString(DigestLength, u'0');
}
