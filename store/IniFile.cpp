/*
 * Parses one INI file into a preamble and a list of sections, each keeping its lines as they stand
 * with an index from lower-case key to its first line, and answers reads and writes from that
 * memory. load, run by setFileName, reads the file through FileAccess, converting a file that
 * starts with a byte-order mark with AsWin1252. WriteString edits or inserts lines and sets
 * m_dirty. flush serializes every line with CRLF and hands the result to FileAccess::replace.
 * setSectionName must follow any load, because the current section is an index into m_sections.
 */
#include "IniFile.h"

#include "Win1252.h"

#include <QStringDecoder>

namespace {

constexpr qsizetype ValueBufferSize = 255; // the readers' buffer: 254 bytes and a NUL
// A value that begins with these bytes, after unquoting and cutting, reads as missing.
const QByteArray DefaultValue = QByteArrayLiteral("DefaultValue");

// White space of the INI format: 0x09 to 0x0D, the space and 0x1A.
bool IsIniSpace(char c)
{
    return (c >= 0x09 && c <= 0x0D) || c == ' ' || c == 0x1A;
}

QByteArrayView TrimLeft(QByteArrayView text)
{
    qsizetype begin = 0;
    while (begin < text.size() && IsIniSpace(text[begin]))
        ++begin;
    return text.sliced(begin);
}

QByteArrayView Trim(QByteArrayView text)
{
    text = TrimLeft(text);
    qsizetype end = text.size();
    while (end > 0 && IsIniSpace(text[end - 1]))
        --end;
    return text.first(end);
}

QByteArray LowerAscii(QByteArrayView text)
{
    QByteArray lower = text.toByteArray();
    for (char &c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return lower;
}

// The section name of a header line, or a null view when the line is no header.
QByteArrayView HeaderName(QByteArrayView trimmedLine)
{
    if (!trimmedLine.startsWith('['))
        return {};
    // The last "]" closes the name, so "[a]b]" names "a]b"; anything after it on the line is
    // ignored.
    const qsizetype close = trimmedLine.lastIndexOf(']');
    if (close < 0)
        return {};
    const QByteArrayView name = Trim(trimmedLine.sliced(1, close - 1));
    // "[]" still counts as a header, of the empty name, because only a null view means no header.
    return name.isNull() ? QByteArrayView("", 0) : name;
}

// Key of a non-blank line: the part before the first "=", or the whole line.
QByteArrayView KeyOf(QByteArrayView trimmedLine)
{
    const qsizetype eq = trimmedLine.indexOf('=');
    // A line without "=" is its own key. Being first, it can hide a later line of the same key,
    // which ReadString then reports as missing.
    return Trim(eq < 0 ? trimmedLine : trimmedLine.first(eq));
}

// The file's text as Windows-1252: as it stands, or converted from the
// encoding its byte-order mark names.
QByteArray AsWin1252(const QByteArray &data)
{
    struct Mark
    {
        QByteArrayView bytes;
        QStringConverter::Encoding encoding;
    };
    static constexpr Mark Marks[] = {
        {"\xEF\xBB\xBF", QStringConverter::Utf8},
        {"\xFF\xFE", QStringConverter::Utf16LE},
        {"\xFE\xFF", QStringConverter::Utf16BE},
    };
    for (const Mark &mark : Marks) {
        if (data.startsWith(mark.bytes)) {
            // Stateless one-shot decoding of everything after the mark; the mark itself is
            // dropped.
            QStringDecoder decode(mark.encoding, QStringConverter::Flag::Stateless);
            const QString text = decode(QByteArrayView(data).sliced(mark.bytes.size()));
            return ToWin1252(text);
        }
    }
    // Without a mark the bytes are taken to be Windows-1252 already.
    return data;
}

} // namespace

IniFile::IniFile(const QString &fileName, const QByteArray &sectionName, const FileAccess &access)
    : m_access(&access)
{
    // m_access is set before this call because load reads through it.
    setFileName(fileName);
    setSectionName(sectionName);
}

IniFile::~IniFile()
{
    if (m_dirty)
        flush();
}

void IniFile::setFileName(const QString &fileName)
{
    // Pending changes go to the old file before the new one is loaded over them.
    if (m_dirty)
        flush();
    m_fileName = fileName;
    load();
    // load rebuilds the section index, so the current section is looked up again.
    setSectionName(m_sectionName);
}

void IniFile::setSectionName(const QByteArray &sectionName)
{
    m_sectionName = sectionName;
    // -1 when there is no such section; WriteString then creates it.
    m_currentSection = m_sectionIndex.value(LowerAscii(sectionName), -1);
}

void IniFile::load()
{
    m_preamble = {};
    m_sections.clear();
    m_sectionIndex.clear();
    m_readable = m_unreadable = m_written = m_dirty = false;
    m_error.clear();
    // Without a name the object stays empty and FileOk is false.
    if (m_fileName.isEmpty())
        return;

    QByteArray raw;
    switch (m_access->read(m_fileName, raw, &m_error)) {
    case FileAccess::ReadResult::Missing:
        // A missing file is no error: reads report no file until something is written, and the
        // first flush creates it.
        return;
    case FileAccess::ReadResult::Unreadable:
        // m_unreadable stops flush from replacing a file whose content was never seen.
        m_unreadable = true;
        if (m_error.isEmpty())
            m_error = QStringLiteral("the file cannot be read");
        return;
    case FileAccess::ReadResult::Read:
        break;
    }
    m_readable = true;
    const QByteArray data = AsWin1252(raw);

    Section *current = &m_preamble;
    qsizetype pos = 0;
    while (pos < data.size()) {
        qsizetype end = pos;
        // Each of "\r\n", "\r" and "\n" ends a line. A final line without a break is still taken,
        // and a break at the very end adds no empty line.
        while (end < data.size() && data[end] != '\r' && data[end] != '\n')
            ++end;
        const QByteArray line = data.sliced(pos, end - pos);
        if (end < data.size() && data[end] == '\r' && end + 1 < data.size() &&
            data[end + 1] == '\n')
            ++end;
        pos = end + 1;

        const QByteArrayView name = HeaderName(Trim(line));
        if (!name.isNull()) {
            // Later sections of a name already seen are kept for writing back but are never looked
            // up.
            m_sections.append(Section{line, {}, {}});
            const QByteArray lower = LowerAscii(name);
            if (!m_sectionIndex.contains(lower)) // the first one of a name wins
                m_sectionIndex.insert(lower, m_sections.size() - 1);
            // current is pointed at the new last section after each header, because an append may
            // move the list's elements.
            current = &m_sections.last();
            continue;
        }
        current->lines.append(line);
        indexLine(*current, current->lines.size() - 1);
    }
}

void IniFile::indexLine(Section &section, qsizetype lineIndex)
{
    const QByteArrayView trimmed = Trim(section.lines[lineIndex]);
    // Blank lines carry no key.
    if (trimmed.isEmpty())
        return;
    const QByteArray lower = LowerAscii(KeyOf(trimmed));
    if (!section.keys.contains(lower)) // the first one of a name wins
        section.keys.insert(lower, lineIndex);
}

bool IniFile::FileOk() const
{
    return !m_fileName.isEmpty() && (m_readable || m_written);
}

int IniFile::ReadString(QByteArrayView keyName, QByteArray &keyValue) const
{
    // The checks run in this order, so without a file name the result is ReadNoFile, whatever else
    // is missing.
    if (!FileOk())
        return ReadNoFile;
    if (m_sectionName.isEmpty())
        return ReadNoSection;
    if (keyName.isEmpty())
        return ReadNoKey;
    if (m_currentSection < 0)
        return ReadMissing;

    const Section &section = m_sections[m_currentSection];
    const qsizetype lineIndex = section.keys.value(LowerAscii(keyName), -1);
    if (lineIndex < 0)
        return ReadMissing;
    const QByteArrayView line = Trim(section.lines[lineIndex]);
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return ReadMissing; // a line without "=" has no value

    QByteArrayView value = Trim(line.sliced(eq + 1));
    const qsizetype nul = value.indexOf('\0');
    if (nul >= 0)
        value = value.first(nul);
    // Only a matching pair is removed: a value quoted as "ab" or 'ab' gives ab, while a mismatched
    // pair stays.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    // The cut comes after unquoting, so at most 254 bytes of the inner text remain.
    value = value.first(qMin(value.size(), ValueBufferSize - 1));
    if (value.startsWith(DefaultValue))
        return ReadMissing;

    qsizetype end = value.size();
    while (end > 0 && (value[end - 1] == ' ' || value[end - 1] == '\0'))
        --end;
    keyValue = value.first(end).toByteArray();
    return ReadOk;
}

int IniFile::WriteString(QByteArrayView keyName, QByteArrayView keyValue)
{
    // Only the name is checked, not FileOk, so a missing file can be written to and is then
    // created by flush.
    if (m_fileName.isEmpty())
        return WriteNoFile;
    if (m_sectionName.isEmpty())
        return WriteNoSection;
    if (keyName.isEmpty())
        return WriteNoKey;

    const qsizetype nul = keyValue.indexOf('\0');
    // Example: "  a", NUL, "b" is stored as "a". Trailing spaces stay.
    QByteArray value = TrimLeft(nul < 0 ? keyValue : keyValue.first(nul)).toByteArray();
    value.replace('\r', ' ').replace('\n', ' ');

    if (m_currentSection < 0) {
        // The header uses the section name as given; the lower-case form serves only the index.
        m_sections.append(Section{'[' + m_sectionName + ']', {}, {}});
        m_currentSection = m_sections.size() - 1;
        m_sectionIndex.insert(LowerAscii(m_sectionName), m_currentSection);
    }
    Section &section = m_sections[m_currentSection];
    const qsizetype existing = section.keys.value(LowerAscii(keyName), -1);
    if (existing >= 0) {
        QByteArray &line = section.lines[existing];
        const QByteArrayView trimmed = Trim(line);
        const qsizetype eq = trimmed.indexOf('=');
        // Compared with the raw text after the line's first "=", with only its leading white space
        // removed, so trailing spaces on the line make the values differ and the line is
        // rewritten.
        if (eq >= 0 && TrimLeft(QByteArrayView(line).sliced(line.indexOf('=') + 1)) == value)
            return WriteOk; // the same value: the file stays untouched
        // Indentation and the spaces around "=" are dropped, and a key line without "=" gains one.
        line = KeyOf(trimmed).toByteArray() + '=' + value; // keeps the key's spelling
    } else {
        // A new key goes after the last non-blank line of its section.
        qsizetype at = section.lines.size();
        // Trailing blank lines stay below the new key, keeping the gap before the next header.
        while (at > 0 && Trim(section.lines[at - 1]).isEmpty())
            --at;
        section.lines.insert(at, keyName.toByteArray() + '=' + value);
        section.keys.insert(LowerAscii(keyName), at); // only blank lines moved down
    }
    // m_written makes FileOk true even for a file that did not exist.
    m_written = m_dirty = true;
    return WriteOk;
}

QByteArray IniFile::serialize() const
{
    QByteArray data;
    const auto appendLine = [&data](const QByteArray &line) {
        data.append(line);
        // Every line, the last included, ends in CRLF. Sections come in file order, followed by
        // those created by WriteString.
        data.append("\r\n");
    };
    for (const QByteArray &line : m_preamble.lines)
        appendLine(line);
    for (const Section &section : m_sections) {
        appendLine(section.header);
        for (const QByteArray &line : section.lines)
            appendLine(line);
    }
    return data;
}

bool IniFile::flush()
{
    if (!m_dirty)
        return true;
    if (m_unreadable)
        return false; // m_error tells why it could not be read
    // On failure m_dirty stays set, so a later flush or the destructor tries again.
    if (!m_access->replace(m_fileName, serialize(), &m_error))
        return false;
    m_error.clear();
    m_dirty = false;
    // After a write the file counts as read, since it now holds what memory holds.
    m_readable = true;
    return true;
}
