#include "HistoryCheck.h"

#include "HistoryContent.h"
#include "HistoryLine.h"
#include "store/FileAccess.h"

#include <optional>

namespace {

using namespace Qt::StringLiterals;

struct Line
{
    QByteArrayView bytes;
    std::optional<HistoryRecord> record;
};

// A record the chain has reached.
struct Link
{
    qint64 sequence = 0;
    QString digest = FirstPreviousDigest();
    qint64 line = 0;       // 0: the start of the history, before record 1
    qsizetype listed = -1; // its index in the records found
};

bool Follows(const HistoryRecord &record, const Link &link)
{
    return record.sequence == link.sequence + 1 && record.previousDigest == link.digest;
}

// A line cut off while it was written is the start of a record: "{" and what
// came before the cut.
bool LooksCutOff(QByteArrayView line)
{
    return line.startsWith('{');
}

QList<Line> SplitLines(QByteArrayView bytes, bool &lastCutOff)
{
    QList<Line> lines;
    qsizetype start = 0;
    for (qsizetype lineFeed; (lineFeed = bytes.indexOf('\n', start)) >= 0; start = lineFeed + 1)
        lines.append({bytes.sliced(start, lineFeed - start), std::nullopt});
    lastCutOff = start < bytes.size();
    if (lastCutOff)
        lines.append({bytes.sliced(start), std::nullopt});
    for (Line &line : lines)
        line.record = ParseHistoryLine(line.bytes);
    return lines;
}

// Walks the lines in order, following the chain until it breaks.
class ChainWalk
{
public:
    ChainWalk(const QList<Line> &lines, bool lastCutOff)
        : m_lines(lines)
        , m_lastCutOff(lastCutOff)
    {}

    HistoryContents walk()
    {
        for (qsizetype i = 0; i < m_lines.size(); ++i)
            step(i);
        if (!broken())
            settlePending(); // lines after the last record: cut off, or no record at all
        return m_contents;
    }

private:
    HistoryCheck &check() { return m_contents.check; }
    bool broken() const { return !m_contents.check.intact(); }

    void breakAt(HistoryCheck::Break found, qint64 sequence, qint64 line, const QString &reason)
    {
        check().found = found;
        check().sequence = sequence;
        check().line = line;
        check().reason = reason;
    }

    // A line no record follows yet is a write cut off if it looks like one.
    void takePending(qint64 line)
    {
        if (broken())
            return;
        if (LooksCutOff(m_lines[line - 1].bytes))
            check().tornLines.append(line);
        else
            breakAt(HistoryCheck::Break::NotARecord, 0, line, u"line %1 is no record"_s.arg(line));
    }

    void step(qsizetype i)
    {
        const qint64 lineNumber = i + 1;
        const Line &line = m_lines[i];
        if (m_lastCutOff && i == m_lines.size() - 1) {
            check().tornLines.append(lineNumber); // reported whatever comes before it
            return;
        }
        if (!line.record) {
            if (!broken())
                m_pending.append(lineNumber);
            return;
        }
        m_contents.records.append(*line.record);
        if (!broken())
            follow(*line.record, line.bytes, lineNumber);
    }

    void follow(const HistoryRecord &record, QByteArrayView bytes, qint64 lineNumber)
    {
        const QString digest = Sha256Hex(bytes);
        if (Follows(record, m_last)) {
            settlePending();
        } else if (m_last.line > 0 && Follows(record, m_beforeLast) && digest != m_last.digest) {
            // The last record was written whole but for its LF, and the next
            // write went on from the record before it. (The same line twice
            // is no such write: the writer's next record differs at least in
            // its time.)
            check().tornLines.append(m_last.line);
            m_contents.records.removeAt(m_last.listed);
            m_last = m_beforeLast;
            settlePending();
        } else {
            breakBetween(record, lineNumber);
        }
        if (broken())
            return;
        if (ContentDigest(record.content) != record.contentDigest) {
            breakAt(HistoryCheck::Break::Digest, record.sequence, lineNumber,
                    u"the content of record %1 does not match its digest"_s.arg(record.sequence));
            return;
        }
        m_beforeLast = m_last;
        m_last = {record.sequence, digest, lineNumber, m_contents.records.size() - 1};
    }

    // The lines between the last record and one that follows it.
    void settlePending()
    {
        for (qint64 pending : std::as_const(m_pending))
            takePending(pending);
        m_pending.clear();
    }

    // Why record does not follow the last one.
    void breakBetween(const HistoryRecord &record, qint64 lineNumber)
    {
        for (qint64 pending : std::as_const(m_pending)) {
            if (!LooksCutOff(m_lines[pending - 1].bytes)) {
                takePending(pending);
                return;
            }
        }
        const qint64 expected = m_last.sequence + 1;
        if (record.sequence > expected) {
            const bool later = appearsAfter(lineNumber, expected, record.sequence - 1);
            const QString missing =
                record.sequence - 1 == expected
                    ? u"record %1 is missing"_s.arg(expected)
                    : u"records %1 to %2 are missing"_s.arg(expected).arg(record.sequence - 1);
            breakAt(later ? HistoryCheck::Break::Reordered : HistoryCheck::Break::Removed,
                    record.sequence, lineNumber,
                    later
                        ? u"record %1 stands before record %2"_s.arg(record.sequence).arg(expected)
                        : missing);
        } else if (record.sequence < expected) {
            breakAt(
                HistoryCheck::Break::Reordered, record.sequence, lineNumber,
                u"record %1 stands after record %2"_s.arg(record.sequence).arg(m_last.sequence));
        } else if (m_last.line == 0) {
            breakAt(HistoryCheck::Break::Edited, record.sequence, lineNumber,
                    u"record %1 does not begin the history: it holds the digest of an earlier "
                    u"line"_s.arg(record.sequence));
        } else {
            breakAt(HistoryCheck::Break::Edited, m_last.sequence, m_last.line,
                    u"record %1 does not match the digest that record %2 holds of it: one of "
                    u"them was changed"_s.arg(m_last.sequence)
                        .arg(record.sequence));
        }
    }

    // Whether a record numbered first to last stands after line.
    bool appearsAfter(qint64 line, qint64 first, qint64 last) const
    {
        for (qsizetype i = line; i < m_lines.size(); ++i) {
            const std::optional<HistoryRecord> &record = m_lines[i].record;
            if (record && record->sequence >= first && record->sequence <= last)
                return true;
        }
        return false;
    }

    const QList<Line> &m_lines;
    const bool m_lastCutOff;
    HistoryContents m_contents;
    Link m_last;
    Link m_beforeLast;
    QList<qint64> m_pending; // lines since the last record followed that are no record
};

} // namespace

HistoryContents CheckHistory(QByteArrayView bytes)
{
    bool lastCutOff = false;
    const QList<Line> lines = SplitLines(bytes, lastCutOff);
    return ChainWalk(lines, lastCutOff).walk();
}

bool ReadHistory(const QString &path, HistoryContents &history, QString *error)
{
    QByteArray bytes;
    switch (FileAccess::disk().read(path, bytes, error)) {
    case FileAccess::ReadResult::Missing:
        history = {};
        return true;
    case FileAccess::ReadResult::Unreadable:
        return false;
    case FileAccess::ReadResult::Read:
        break;
    }
    history = CheckHistory(bytes);
    return true;
}

QString CheckSummary(const HistoryCheck &check)
{
    QString text;
    if (check.intact())
        text = u"intact"_s;
    else if (check.sequence == 0)
        text = u"broken at line %1: %2"_s.arg(check.line).arg(check.reason);
    else
        text = u"broken at record %1 (line %2): %3"_s.arg(check.sequence)
                   .arg(check.line)
                   .arg(check.reason);
    if (check.tornLines.size() == 1) {
        text += u"; line %1 was cut off while it was written"_s.arg(check.tornLines.first());
    } else if (!check.tornLines.isEmpty()) {
        QStringList lines;
        for (qint64 line : check.tornLines)
            lines.append(QString::number(line));
        text += u"; lines %1 were cut off while they were written"_s.arg(lines.join(u", "_s));
    }
    return text;
}
