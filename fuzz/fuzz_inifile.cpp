// The INI engine on any bytes: every key it can find reads within the rules
// (at most 254 bytes, no NUL, no trailing space), and writing one key changes
// that key alone: after the flush, the file read again gives every other key
// exactly as before, and the written key its value as the reading rules give it.
//
// Input: one byte choosing the section written, one choosing the key, one the
// value's length, the value, then the file.

#include "FuzzCheck.h"
#include "store/FileAccess.h"
#include "store/IniFile.h"

#include <QList>
#include <QSet>

#include <cstdint>

namespace {

// The file in memory: what the engine reads, and what its flush writes.
class MemoryFile : public FileAccess
{
public:
    explicit MemoryFile(QByteArray data)
        : m_data(std::move(data))
    {}
    ReadResult read(const QString &, QByteArray &data, QString *) const override
    {
        data = m_data;
        return ReadResult::Read;
    }
    bool replace(const QString &, const QByteArray &data, QString *) const override
    {
        ++replaced;
        written = data;
        return true;
    }
    mutable int replaced = 0;
    mutable QByteArray written;

private:
    QByteArray m_data;
};

bool IsIniSpace(char c)
{
    return (c >= 0x09 && c <= 0x0D) || c == ' ' || c == 0x1A;
}

QByteArray IniTrimmed(QByteArray text)
{
    while (!text.isEmpty() && IsIniSpace(text.back()))
        text.chop(1);
    qsizetype begin = 0;
    while (begin < text.size() && IsIniSpace(text[begin]))
        ++begin;
    return text.sliced(begin);
}

QByteArray Lower(QByteArray text)
{
    for (char &c : text) {
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
    }
    return text;
}

// A name the program could write: printable, trimmed, one line, no "=".
bool IsCleanName(const QByteArray &name, bool section)
{
    if (name.isEmpty() || name.size() > 40 || name != IniTrimmed(name) || name.startsWith('['))
        return false;
    for (const char c : name) {
        if (c < 0x20 || c > 0x7E || c == '=' || (section && c == ']'))
            return false;
    }
    return true;
}

// Candidate section and key names, found by a plain reading of the lines
// (the engine's own reading is what is under test), plus the program's own.
void CollectNames(const QByteArray &text, QList<QByteArray> &sections, QList<QByteArray> &keys)
{
    sections = {"Reagents", "Program05", "Program"};
    keys = {"Name", "R001", "Type", "V01Hrs"};
    QSet<QByteArray> seenSections, seenKeys;
    for (const QByteArray &raw : text.split('\n')) {
        for (const QByteArray &piece : raw.split('\r')) {
            const QByteArray line = IniTrimmed(piece);
            if (line.isEmpty())
                continue;
            if (line.startsWith('[') && line.contains(']')) {
                const QByteArray name = IniTrimmed(line.sliced(1, line.lastIndexOf(']') - 1));
                if (sections.size() < 24 && !seenSections.contains(Lower(name))) {
                    seenSections.insert(Lower(name));
                    sections.append(name);
                }
                continue;
            }
            const qsizetype eq = line.indexOf('=');
            const QByteArray key = IniTrimmed(eq < 0 ? line : line.first(eq));
            if (keys.size() < 24 && !seenKeys.contains(Lower(key))) {
                seenKeys.insert(Lower(key));
                keys.append(key);
            }
        }
    }
}

struct Reading
{
    int code;
    QByteArray value;
    friend bool operator==(const Reading &, const Reading &) = default;
};

Reading Read(IniFile &ini, const QByteArray &section, const QByteArray &key)
{
    ini.setSectionName(section);
    QByteArray value = "<unchanged>";
    const int code = ini.ReadString(key, value);
    return {code, value};
}

void CheckValue(const Reading &reading)
{
    if (reading.code != IniFile::ReadOk) {
        FUZZ_CHECK(reading.value == "<unchanged>", "a failed read changed the value");
        return;
    }
    FUZZ_CHECK(reading.value.size() <= 254, "a value over 254 bytes: " + reading.value);
    FUZZ_CHECK(!reading.value.contains('\0'), "a NUL in a value");
    FUZZ_CHECK(!reading.value.endsWith(' '), "a trailing space in a value: " + reading.value);
}

// What the reading rules make of value once written.
Reading ExpectedAfterWrite(QByteArray value)
{
    const qsizetype nul = value.indexOf('\0');
    if (nul >= 0)
        value.truncate(nul);
    value.replace('\r', ' ').replace('\n', ' ');
    value = IniTrimmed(value);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    value.truncate(254);
    if (value.startsWith("DefaultValue"))
        return {IniFile::ReadMissing, "<unchanged>"};
    while (value.endsWith(' ') || value.endsWith('\0'))
        value.chop(1);
    return {IniFile::ReadOk, value};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const unsigned sectionChoice = input.byte();
    const unsigned keyChoice = input.byte();
    const QByteArray value = input.bytes(input.byte());
    const QByteArray file = input.rest();

    const QString path = QStringLiteral("Quenor.ini");
    const MemoryFile before(file);
    IniFile ini(path, {}, before);
    FUZZ_CHECK(ini.FileOk(), "a file that was read is not ok");

    QList<QByteArray> sections, keys;
    CollectNames(file, sections, keys);
    QList<Reading> readings;
    for (const QByteArray &section : sections) {
        for (const QByteArray &key : keys) {
            readings.append(Read(ini, section, key));
            CheckValue(readings.back());
        }
    }

    const QByteArray &section = sections[sectionChoice % sections.size()];
    const QByteArray &key = keys[keyChoice % keys.size()];
    if (!IsCleanName(section, true) || !IsCleanName(key, false))
        return 0;
    ini.setSectionName(section);
    FUZZ_CHECK(ini.WriteString(key, value) == IniFile::WriteOk, "a write was refused");
    const bool pending = ini.hasPendingWrites();
    FUZZ_CHECK(ini.flush(), "the flush failed");
    FUZZ_CHECK(before.replaced == (pending ? 1 : 0), "the file was written without a change");
    if (!pending)
        return 0; // the same value: the file stays as it was
    if (StartsWithMark(before.written))
        return 0;

    const MemoryFile after(before.written);
    IniFile reread(path, {}, after);
    qsizetype i = 0;
    for (const QByteArray &s : sections) {
        for (const QByteArray &k : keys) {
            const Reading now = Read(reread, s, k);
            CheckValue(now);
            const bool written = Lower(s) == Lower(section) && Lower(k) == Lower(key);
            if (written)
                FUZZ_CHECK(now == ExpectedAfterWrite(value), "the written key reads " + now.value);
            else
                FUZZ_CHECK(now == readings[i], "[" + s + "] " + k + " changed from \"" +
                                                   readings[i].value + "\" to \"" + now.value +
                                                   "\"");
            ++i;
        }
    }
    // Writing the same value again leaves the file untouched.
    reread.setSectionName(section);
    reread.WriteString(key, value);
    FUZZ_CHECK(!reread.hasPendingWrites(), "the same value written again changed the file");
    return 0;
}
