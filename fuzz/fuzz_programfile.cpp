// The program-file import on any file: it takes a whole program or nothing.
// A file it takes gives a name of exactly 13 bytes and a type of LM or EM, and
// is taken again, unchanged, once written back by the export. A file written
// by the export from any record is taken back as that record, and the same
// file with one key missing, or one number spoiled, is not taken at all.
//
// Input: one byte choosing the mode. Even: the rest is the file. Odd: the rest
// makes a record (a name, a type byte, and the 145 numbers, four bytes each,
// zeros past the end), which is exported; the next two bytes pick a key to
// spoil (a number 0-146 in them, past 146 nothing spoiled) and the byte after
// them how (even: its line removed, odd: its value made "12x").

#include "FuzzCheck.h"
#include "FuzzFolder.h"
#include "files/ProgramFile.h"
#include "store/StoreFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

QString FilePath()
{
    return FuzzFolder().filePath(QStringLiteral("program.txt"));
}

void WriteFile(const QByteArray &content)
{
    QFile out(FilePath());
    FUZZ_CHECK(out.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write the file");
    FUZZ_CHECK(out.write(content) == content.size(), "cannot write the file");
}

QByteArray ReadFile()
{
    QFile in(FilePath());
    FUZZ_CHECK(in.open(QIODevice::ReadOnly), "cannot read the file");
    return in.readAll();
}

void CheckShape(const ProgramRecord &program)
{
    FUZZ_CHECK(program.Name.size() == NameWidth, "name: " + program.Name);
    FUZZ_CHECK(program.Type == 0 || program.Type == 1, "type");
}

// The export of program through the store's writer, read back.
std::optional<ProgramRecord> RoundTrip(const ProgramRecord &program)
{
    ProgramStore store;
    store.Programs[1] = program;
    FUZZ_CHECK(!WriteProgramFile(store, 1, FilePath()), "the export failed");
    return ReadProgramFile(FilePath());
}

qint32 Number(FuzzInput &input)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = value << 8 | input.byte();
    return qint32(value);
}

// A record as the import gives it: the name of the file's 13 bytes without a
// line break or NUL (which a key line cannot hold) and without leading white
// space (which the writer drops), the type 0 or 1.
ProgramRecord RecordFrom(FuzzInput &input)
{
    ProgramRecord program;
    QByteArray name = input.bytes(NameWidth);
    for (char &c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u == 0 || (u >= 0x09 && u <= 0x0D) || u == 0x1A)
            c = 'x';
    }
    while (!name.isEmpty() && (static_cast<unsigned char>(name[0]) <= 0x20 || name[0] == 0x1A))
        name.remove(0, 1);
    if (name.startsWith("DefaultValue") || name.startsWith('"') || name.startsWith('\''))
        name.prepend('x');
    program.Name = FitName(name, false);
    program.Type = input.byte() & 1;
    program.Duration = Number(input);
    for (VialStep &step : program.Vials) {
        for (qint32 *field :
             {&step.Reagent, &step.Agit, &step.Pause, &step.Hrs, &step.Min, &step.Temp})
            *field = Number(input);
    }
    return program;
}

// Whether a name read from a file is written back so that it reads the same:
// not so when it is enclosed in a pair of quotes, which the reading removes,
// nor when it ends in white space other than the space (a NUL cut it there
// in the file read), which the reading trims.
bool SurvivesTheFile(const QByteArray &name)
{
    const QByteArray text = FitName(name, true);
    if (text.isEmpty())
        return true;
    const unsigned char last = static_cast<unsigned char>(text.back());
    if ((last >= 0x09 && last <= 0x0D) || last == 0x1A)
        return false;
    return !(text.size() >= 2 && (text[0] == '"' || text[0] == '\'') &&
             text.back() == text.front());
}

// The file with line `key` (counted from the first key line) removed, or its
// value spoiled.
QByteArray Spoiled(const QByteArray &file, int key, bool remove)
{
    QList<QByteArray> lines = file.split('\n');
    const int at = key + 1; // below the section header
    FUZZ_CHECK(at < lines.size(), "fewer lines than keys");
    if (remove) {
        lines.removeAt(at);
    } else {
        QByteArray &line = lines[at];
        line = line.left(line.indexOf('=') + 1) + "12x\r";
    }
    return lines.join('\n');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FUZZ_CHECK(FuzzFolder().isValid(), "no temporary folder");
    FuzzInput input(data, size);
    if (input.byte() % 2 == 0) {
        WriteFile(input.rest());
        const std::optional<ProgramRecord> taken = ReadProgramFile(FilePath());
        if (!taken)
            return 0;
        CheckShape(*taken);
        if (!SurvivesTheFile(taken->Name))
            return 0;
        const std::optional<ProgramRecord> again = RoundTrip(*taken);
        FUZZ_CHECK(again && *again == *taken, "an imported program does not survive its export");
        return 0;
    }

    const ProgramRecord program = RecordFrom(input);
    const std::optional<ProgramRecord> taken = RoundTrip(program);
    FUZZ_CHECK(taken, "an exported program is not taken back");
    CheckShape(*taken);
    FUZZ_CHECK(*taken == program, "an exported program comes back changed: " + taken->Name);

    const int key = (input.byte() << 8 | input.byte()) % 512;
    const bool remove = input.byte() % 2 == 0;
    if (key > 146 || (!remove && key == 0) || (!remove && key == 2))
        return 0; // nothing spoiled; "Name" and "Type" take any text
    WriteFile(Spoiled(ReadFile(), key, remove));
    FUZZ_CHECK(!ReadProgramFile(FilePath()), "a file with a key missing or spoiled is taken");
    return 0;
}
