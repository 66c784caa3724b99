#include "HistoryFile.h"

#include "HistoryContent.h"
#include "HistoryLine.h"
#include "HistoryPlatform.h"
#include "store/FileAccess.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using namespace Qt::StringLiterals;

// A record line is about 2.5 KiB with a program's content.
constexpr qint64 EndChunk = 16 * 1024;

// Where the chain of a file stands.
struct ChainEnd
{
    bool endsInLineFeed = true;
    qint64 lastSequence = 0;
    QString lastDigest = FirstPreviousDigest();
};

// Reads the first size bytes of file backwards, a chunk at a time, until the
// last complete line (one ending in LF) that is a record. Bytes after the last
// LF are a line cut off and are passed over, as are complete lines that are no
// record. A file without such a record leaves the chain at its start.
bool ReadChainEnd(QFile &file, qint64 size, ChainEnd &end)
{
    end = {};
    if (size == 0)
        return true;
    QByteArray buffer; // the bytes from pos on that are still to be looked at
    qint64 pos = size;
    const auto readChunk = [&] {
        const qint64 start = qMax<qint64>(0, pos - EndChunk);
        if (!file.seek(start))
            return false;
        const QByteArray chunk = file.read(pos - start);
        if (chunk.size() != pos - start)
            return false;
        buffer.prepend(chunk);
        pos = start;
        return true;
    };
    if (!readChunk())
        return false;
    end.endsInLineFeed = buffer.endsWith('\n');

    bool cutOffLine = true; // the bytes after the last LF have not been dropped yet
    for (;;) {
        const qsizetype lineFeed = buffer.lastIndexOf('\n');
        if (cutOffLine) {
            if (lineFeed >= 0) {
                buffer.truncate(lineFeed);
                cutOffLine = false;
                continue;
            }
        } else if (lineFeed >= 0 || pos == 0) {
            // The whole line is in the buffer: after an LF, or at the file's start.
            const QByteArrayView line = QByteArrayView(buffer).sliced(lineFeed + 1);
            if (const std::optional<HistoryRecord> record = ParseHistoryLine(line)) {
                end.lastSequence = record->sequence;
                end.lastDigest = Sha256Hex(line);
                return true;
            }
            if (lineFeed < 0)
                return true;
            buffer.truncate(lineFeed);
            continue;
        }
        if (pos == 0)
            return true;
        if (!readChunk())
            return false;
    }
}

bool Fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

HistoryFile::HistoryFile(const QString &path)
    : m_path(path)
    , m_lastDigest(FirstPreviousDigest())
{}

bool HistoryFile::append(HistoryRecord &record, QString *error)
{
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath()))
        return Fail(error, u"its folder cannot be created"_s);
    // Checked before any open, so that a FIFO cannot make the program wait.
    const bool existed = info.exists();
    if (existed && !info.isFile())
        return Fail(error, u"it is not a regular file"_s);

    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return Fail(error, file.errorString());
    const qint64 size = file.size();
    if ((!m_known || size != m_knownSize) && !learnEnd(size, error))
        return false;

    HistoryRecord filled = record;
    const QDateTime now = QDateTime::currentDateTime();
    filled.sequence = m_lastSequence + 1;
    filled.time = now.toMSecsSinceEpoch();
    filled.utcOffset = now.offsetFromUtc();
    filled.user = CurrentUserName();
    filled.contentDigest = ContentDigest(filled.content);
    filled.previousDigest = m_lastDigest;
    const QByteArray line = HistoryLine(filled);
    // A reader must get back exactly what was written, or the record is refused.
    const std::optional<HistoryRecord> readBack = ParseHistoryLine(line);
    if (!readBack || *readBack != filled)
        return Fail(error, u"the record holds values the history cannot keep"_s);

    QByteArray bytes;
    bytes.reserve(line.size() + 2);
    if (!m_endsInLineFeed)
        bytes += '\n'; // after a line cut off, the record starts a line of its own
    bytes += line;
    bytes += '\n';
    // Until the write is known to be whole, the file's end is not known.
    m_known = false;
    if (file.write(bytes) != bytes.size() || !FlushToDisk(file))
        return Fail(error, file.errorString());
    if (!existed)
        FileAccess::disk().syncFolder(m_path); // the new file's name survives a power cut

    m_known = true;
    m_knownSize = size + bytes.size();
    m_endsInLineFeed = true;
    m_lastSequence = filled.sequence;
    m_lastDigest = Sha256Hex(line);
    record = filled;
    return true;
}

bool HistoryFile::learnEnd(qint64 size, QString *error)
{
    ChainEnd end;
    QFile file(m_path);
    if (size > 0 && (!file.open(QIODevice::ReadOnly) || !ReadChainEnd(file, size, end)))
        return Fail(error, file.errorString());
    m_known = true;
    m_knownSize = size;
    m_endsInLineFeed = end.endsInLineFeed;
    m_lastSequence = end.lastSequence;
    m_lastDigest = end.lastDigest;
    return true;
}
