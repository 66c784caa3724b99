/*
 * Writes programs, reagent names and lists of operation items as the CRLF-separated key=value text
 * the history records, takes digests of that text, and parses program and name content back.
 * ProgramContent and ProgramFromContent share one layout: the fixed-width name line, Duration,
 * Type, then every vial's keys from StepKey in StepKeys order. The reader accepts that order only,
 * with nothing after it. Digests are taken of the content's Windows-1252 bytes.
 */
#include "HistoryContent.h"

#include "HistoryLine.h"
#include "store/StoreFile.h"
#include "store/Win1252.h"

namespace {

using namespace Qt::StringLiterals;

constexpr QStringView LineEnd = u"\r\n";
constexpr QStringView NameKey = u"Name=";
constexpr int ShortDigestLength = 16;
constexpr int ProgramContentSize = 2400; // characters of a usual program's content, about

QString Latin1(const QByteArray &text)
{
    return QString::fromLatin1(text);
}

// The Windows-1252 bytes of text: plain ASCII, as nearly every content is,
// without the codec's table.
QByteArray Win1252Of(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    for (const QChar c : text) {
        // At the first character beyond ASCII, the partial buffer is dropped and the whole text
        // goes through ToWin1252, so either path yields the codec's bytes.
        if (c.unicode() >= 0x80)
            return ToWin1252(text);
        *out++ = char(c.unicode());
    }
    return bytes;
}

// The 13 bytes of a name, or no value when text is not 13 characters that
// Windows-1252 holds.
std::optional<QByteArray> FullName(QStringView text)
{
    QByteArray bytes = ToWin1252(text);
    // The round trip rejects characters that Windows-1252 cannot hold, which the conversion would
    // change, and any length other than NameWidth.
    if (bytes.size() != NameWidth || FromWin1252(bytes) != text)
        return std::nullopt;
    return bytes;
}

bool ParseNumber(QStringView text, qint32 &field)
{
    return ParseWholeNumber(text.toLatin1(), field);
}

void AppendLine(QString &text, QStringView key, QStringView value)
{
    text += key;
    text += u'=';
    text += value;
    text += LineEnd;
}

// Reads a program's content line by line after its name.
class ContentReader
{
public:
    explicit ContentReader(QStringView text)
        : m_rest(text)
    {}

    // The value of the next line, which must hold key; false otherwise.
    bool next(QStringView key, QStringView &value)
    {
        // When the last line of the text lacks its CRLF, that line is never yielded.
        const qsizetype end = m_rest.indexOf(LineEnd);
        if (end < 0)
            return false;
        const QStringView line = m_rest.first(end);
        m_rest = m_rest.sliced(end + LineEnd.size());
        // A line must hold key followed directly by '='; "Duration2=5" fails for the key Duration.
        // The line is consumed even when it fails.
        if (line.size() <= key.size() || !line.startsWith(key) || line[key.size()] != u'=')
            return false;
        value = line.sliced(key.size() + 1);
        return true;
    }

    bool nextNumber(QStringView key, qint32 &field)
    {
        QStringView value;
        return next(key, value) && ParseNumber(value, field);
    }

    bool atEnd() const { return m_rest.isEmpty(); }

private:
    QStringView m_rest;
};

} // namespace

QString ProgramContent(const ProgramRecord &program)
{
    QString text;
    text.reserve(ProgramContentSize);
    text += NameKey;
    // The name is written without AppendLine, since NameKey already holds its '='.
    text += FromWin1252(FitName(program.Name, false));
    text += LineEnd;
    AppendLine(text, u"Duration", QString::number(program.Duration));
    AppendLine(text, u"Type", Latin1(TypeText(program.Type)));
    for (int v = 1; v <= VialCount; ++v) {
        VialStep step = program.Vials[v];
        const auto fields = StepFields(step);
        // Every vial is written, whether used or not, as the record holds it.
        for (std::size_t f = 0; f < StepKeys.size(); ++f)
            AppendLine(text, Latin1(StepKey(v, f)), QString::number(*fields[f]));
    }
    return text;
}

QString NameContent(QByteArrayView name)
{
    return FromWin1252(FitName(name, false));
}

QString ItemLine(HistoryItemKind kind, int number, const QString &digest)
{
    // Any kind other than Reagent takes the program section name.
    const QByteArray key =
        kind == HistoryItemKind::Reagent ? ReagentKeyName(number) : ProgramSectionName(number);
    return Latin1(key) + u'=' + digest;
}

QString OperationContent(const QStringList &items)
{
    QString text;
    for (const QString &item : items) {
        text += item;
        text += LineEnd;
    }
    return text;
}

QStringList ContentLines(const QString &content)
{
    QStringList lines = content.split(LineEnd.toString());
    // "A\r\nB\r\n" splits into A, B and an empty entry, which is dropped; empty content gives one
    // empty line.
    if (content.endsWith(LineEnd))
        lines.removeLast();
    return lines;
}

QString ContentDigest(const QString &content)
{
    // Empty content digests to an empty string, not to the hash of no bytes, so a record with
    // empty content must carry an empty sha to pass HistoryCheck's comparison.
    return content.isEmpty() ? QString() : Sha256Hex(Win1252Of(content));
}

QString ProgramDigest(const ProgramRecord &program)
{
    return ContentDigest(ProgramContent(program));
}

QString NameDigest(QByteArrayView name)
{
    return ContentDigest(NameContent(name));
}

QString ShortDigest(const QString &digest)
{
    return digest.left(ShortDigestLength);
}

std::optional<ProgramRecord> ProgramFromContent(const QString &content)
{
    // The name is 13 characters whatever they are, line breaks included.
    const QStringView text(content);
    const qsizetype nameEnd = NameKey.size() + NameWidth;
    // The name occupies exactly NameWidth characters, whatever they are, so CRLF must follow right
    // after them. qMin keeps the slice in range: "Name=AB\r\n" has 9 characters, so sliced(9) is
    // empty and the content is rejected.
    if (!text.startsWith(NameKey) || !text.sliced(qMin(nameEnd, text.size())).startsWith(LineEnd))
        return std::nullopt;
    const std::optional<QByteArray> name = FullName(text.sliced(NameKey.size(), NameWidth));
    if (!name)
        return std::nullopt;

    ProgramRecord program;
    program.Name = *name;
    ContentReader reader(text.sliced(nameEnd + LineEnd.size()));
    QStringView type;
    if (!reader.nextNumber(u"Duration", program.Duration) || !reader.next(u"Type", type) ||
        (type != u"LM" && type != u"EM"))
        return std::nullopt;
    // Type comes back as 0 or 1 only; a stored type other than 0 was written as EM and reads back
    // as 1.
    program.Type = type == u"LM" ? 0 : 1;
    for (int v = 1; v <= VialCount; ++v) {
        const auto fields = StepFields(program.Vials[v]);
        for (std::size_t f = 0; f < StepKeys.size(); ++f) {
            if (!reader.nextNumber(Latin1(StepKey(v, f)), *fields[f]))
                return std::nullopt;
        }
    }
    // Lines left over after the last vial make the content invalid.
    if (!reader.atEnd())
        return std::nullopt;
    return program;
}

std::optional<QByteArray> NameFromContent(const QString &content)
{
    return FullName(content);
}

HistoryRecord ProgramHistoryRecord(HistoryOperation operation, int number,
                                   const ProgramRecord &program)
{
    HistoryRecord record;
    record.operation = operation;
    record.kind = HistoryItemKind::Program;
    record.number = number;
    record.name = ShownName(program.Name);
    record.content = ProgramContent(program);
    record.contentDigest = ContentDigest(record.content);
    return record;
}

HistoryRecord NameHistoryRecord(HistoryOperation operation, int number, QByteArrayView name)
{
    HistoryRecord record;
    record.operation = operation;
    record.kind = HistoryItemKind::Reagent;
    record.number = number;
    record.name = ShownName(name);
    record.content = NameContent(name);
    record.contentDigest = ContentDigest(record.content);
    return record;
}

HistoryRecord OperationHistoryRecord(HistoryOperation operation, const QStringList &items)
{
    HistoryRecord record;
    record.operation = operation;
    record.kind = HistoryItemKind::Operation;
    record.content = OperationContent(items);
    record.contentDigest = ContentDigest(record.content);
    return record;
}

QString ShownName(QByteArrayView name)
{
    return FromWin1252(FitName(FitName(name, false), true));
}
