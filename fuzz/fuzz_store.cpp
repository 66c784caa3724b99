// The store load and save on any Quenor.ini: every name loads as exactly 13
// bytes and every type as LM or EM; saving one program changes no other
// program and no reagent name, and the saved program loads back as it was
// saved; saving the reagent names changes no program.
//
// Input: one byte choosing what is saved (0 the reagent names, 1-99 that
// program), thirteen bytes of the new name, then the file.

#include "FuzzCheck.h"
#include "FuzzFolder.h"
#include "store/StoreFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

ProgramStore Load()
{
    ProgramStore store;
    LoadStore(store, FuzzFolder().path());
    return store;
}

void CheckShape(const ProgramStore &store)
{
    for (int p = 1; p <= ProgramCount; ++p) {
        const ProgramRecord &program = store.Programs[p];
        FUZZ_CHECK(program.Name.size() == NameWidth, "program name: " + program.Name);
        FUZZ_CHECK(program.Type == 0 || program.Type == 1, "program type");
        FUZZ_CHECK(store.SettledPrograms[p] == program, "a loaded program counts as edited");
    }
    for (int r = 1; r <= ReagentCount; ++r)
        FUZZ_CHECK(store.Reagents[r].size() == NameWidth, "reagent name: " + store.Reagents[r]);
    FUZZ_CHECK(store.SettledReagents == store.Reagents, "a loaded reagent name counts as unsent");
}

// A name as the editor stores it: printable Windows-1252, padded to 13 bytes.
// Never blank, and never beginning with "DefaultValue", which the INI reading
// takes for a missing key (a program with such a name loads as an unnamed
// one, whatever its section holds, as the store's rules say), nor with a
// quote, since the reading takes off a pair of quotes around a value.
QByteArray EditorName(QByteArray bytes)
{
    if (bytes.isEmpty() || bytes.startsWith("DefaultValue") || bytes.startsWith('"') ||
        bytes.startsWith('\''))
        bytes.prepend('x');
    for (char &c : bytes) {
        if (static_cast<unsigned char>(c) < 0x21 || c == 0x7F)
            c = 'x';
    }
    return FitName(bytes, false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FUZZ_CHECK(FuzzFolder().isValid(), "no temporary folder");
    FuzzInput input(data, size);
    const int number = input.byte() % (ProgramCount + 1);
    const QByteArray name = EditorName(input.bytes(NameWidth));
    const QByteArray file = input.rest();

    const QString path = FuzzFolder().filePath(QStringLiteral("Quenor.ini"));
    {
        QFile out(path);
        FUZZ_CHECK(out.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write the file");
        FUZZ_CHECK(out.write(file) == file.size(), "cannot write the file");
    }
    ProgramStore store = Load();
    CheckShape(store);
    const ProgramStore loaded = store;

    if (number == 0) {
        // Sent and confirmed, so the save writes it.
        store.Reagents[1] = name;
        MarkReagentSettled(store, 1);
    } else {
        ProgramRecord &program = store.Programs[number];
        program.Name = name;
        program.Type = 1 - program.Type;
        program.Vials[24].Min ^= 1; // another value, whatever the file held
        RecomputeDuration(program);
    }
    FUZZ_CHECK(SaveStore(store, number), "the save failed");
    {
        QFile in(path);
        FUZZ_CHECK(in.open(QIODevice::ReadOnly), "cannot read the saved file");
        if (StartsWithMark(in.read(3)))
            return 0;
    }

    const ProgramStore saved = Load();
    CheckShape(saved);
    for (int p = 1; p <= ProgramCount; ++p) {
        if (p == number)
            FUZZ_CHECK(saved.Programs[p] == store.Programs[p], "the saved program loads otherwise");
        else
            FUZZ_CHECK(saved.Programs[p] == loaded.Programs[p],
                       "saving changed program " + QByteArray::number(p));
    }
    if (number == 0)
        FUZZ_CHECK(saved.Reagents[1] == name, "the saved reagent name loads otherwise");
    else
        FUZZ_CHECK(saved.Reagents == loaded.Reagents, "saving a program changed a reagent name");
    return 0;
}
