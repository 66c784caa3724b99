#include "HistoryContent.h"

#include "HistoryLine.h"
#include "store/StoreFile.h"
#include "store/Win1252.h"

#include <QHash>

namespace {

using namespace Qt::StringLiterals;

constexpr int ProgramContentLines = 3 + VialCount * int(StepKeys.size()); // 147
constexpr int ShortDigestLength = 16;

QString Latin1(const QByteArray &text)
{
    return QString::fromLatin1(text);
}

// The Windows-1252 bytes of text, or no value when a character has none.
std::optional<QByteArray> Win1252Bytes(QStringView text)
{
    QByteArray bytes = ToWin1252(text);
    if (FromWin1252(bytes) != text)
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> FullName(QStringView text)
{
    std::optional<QByteArray> name = Win1252Bytes(text);
    if (!name || name->size() != NameWidth)
        return std::nullopt;
    return name;
}

bool ParseNumber(QStringView text, qint32 &field)
{
    return ParseWholeNumber(text.toLatin1(), field);
}

QString TrimmedName(QByteArrayView name)
{
    return FromWin1252(FitName(FitName(name, false), true));
}

} // namespace

QStringList ProgramContent(const ProgramRecord &program)
{
    QStringList lines;
    lines.reserve(ProgramContentLines);
    lines.append(u"Name="_s + FromWin1252(FitName(program.Name, false)));
    lines.append(u"Duration="_s + QString::number(program.Duration));
    lines.append(u"Type="_s + Latin1(TypeText(program.Type)));
    for (int v = 1; v <= VialCount; ++v) {
        VialStep step = program.Vials[v];
        const auto fields = StepFields(step);
        for (std::size_t f = 0; f < StepKeys.size(); ++f)
            lines.append(Latin1(StepKey(v, StepKeys[f])) + u'=' + QString::number(*fields[f]));
    }
    return lines;
}

QStringList NameContent(QByteArrayView name)
{
    return {FromWin1252(FitName(name, false))};
}

QString ItemLine(HistoryItemKind kind, int number, const QString &digest)
{
    const QByteArray key =
        kind == HistoryItemKind::Reagent ? ReagentKeyName(number) : ProgramSectionName(number);
    return Latin1(key) + u'=' + digest;
}

QString ContentDigest(HistoryItemKind kind, const QStringList &content)
{
    if (content.isEmpty())
        return {};
    if (kind == HistoryItemKind::Reagent)
        return Sha256Hex(ToWin1252(content.join(QString())));
    QString text;
    for (const QString &line : content)
        text += line + u"\r\n"_s;
    return Sha256Hex(ToWin1252(text));
}

QString ProgramDigest(const ProgramRecord &program)
{
    return ContentDigest(HistoryItemKind::Program, ProgramContent(program));
}

QString NameDigest(QByteArrayView name)
{
    return ContentDigest(HistoryItemKind::Reagent, NameContent(name));
}

QString ShortDigest(const QString &digest)
{
    return digest.left(ShortDigestLength);
}

std::optional<ProgramRecord> ProgramFromContent(const QStringList &content)
{
    if (content.size() != ProgramContentLines)
        return std::nullopt;
    QHash<QStringView, QStringView> values;
    for (const QString &line : content) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            return std::nullopt;
        const QStringView key = QStringView(line).first(eq);
        if (values.contains(key))
            return std::nullopt;
        values.insert(key, QStringView(line).sliced(eq + 1));
    }
    // 147 distinct keys: once each of the 147 below is found, there is no other.
    // A missing key reads as a line break, which no name, type or number is.
    const auto value = [&values](QStringView key) {
        return values.value(key, u"\n");
    };

    ProgramRecord program;
    const std::optional<QByteArray> name = FullName(value(u"Name"));
    if (!name || !ParseNumber(value(u"Duration"), program.Duration))
        return std::nullopt;
    program.Name = *name;
    const QStringView type = value(u"Type");
    if (type != u"LM" && type != u"EM")
        return std::nullopt;
    program.Type = type == u"LM" ? 0 : 1;
    for (int v = 1; v <= VialCount; ++v) {
        const auto fields = StepFields(program.Vials[v]);
        for (std::size_t f = 0; f < StepKeys.size(); ++f) {
            if (!ParseNumber(value(Latin1(StepKey(v, StepKeys[f]))), *fields[f]))
                return std::nullopt;
        }
    }
    return program;
}

std::optional<QByteArray> NameFromContent(const QStringList &content)
{
    if (content.size() != 1)
        return std::nullopt;
    return FullName(content.first());
}

HistoryRecord ProgramHistoryRecord(HistoryOperation operation, int number,
                                   const ProgramRecord &program)
{
    HistoryRecord record;
    record.operation = operation;
    record.kind = HistoryItemKind::Program;
    record.number = number;
    record.name = TrimmedName(program.Name);
    record.content = ProgramContent(program);
    record.contentDigest = ContentDigest(record.kind, record.content);
    return record;
}

HistoryRecord NameHistoryRecord(HistoryOperation operation, int number, QByteArrayView name)
{
    HistoryRecord record;
    record.operation = operation;
    record.kind = HistoryItemKind::Reagent;
    record.number = number;
    record.name = TrimmedName(name);
    record.content = NameContent(name);
    record.contentDigest = ContentDigest(record.kind, record.content);
    return record;
}

HistoryRecord OperationHistoryRecord(HistoryOperation operation, const QStringList &items)
{
    HistoryRecord record;
    record.operation = operation;
    record.kind = HistoryItemKind::Operation;
    record.content = items;
    record.contentDigest = ContentDigest(record.kind, record.content);
    return record;
}
