/*
 * Moves one program or one reagent name between a record and instrument memory byte by byte,
 * calling ReadMemory or WriteMemory for each address in the order the MemoryMap offset lists give.
 * On failure it reports the address and the 1-based place of the first unconfirmed byte. A read
 * fills a local image and decodes or copies it out only after the whole loop has finished.
 */
#include "MemoryTransfer.h"

#include "MemoryMap.h"

namespace {

TransferResult Failed(int address, int byte)
{
    return TransferResult{false, address, byte};
}

TransferResult Complete()
{
    return TransferResult{true, -1, 0};
}

} // namespace

TransferResult ReadProgramMemory(const RunCommand &run, int p, ProgramRecord &program,
                                 const ByteProgress &progress)
{
    const int base = ProgramBase(p);
    QByteArray image(ProgramBytes, '\0');
    // Starts with the EM list; the LM list begins with the same header, so swapping lists at the
    // type byte keeps i pointing at the right place.
    QList<int> offsets = ProgramReadOffsets(false);
    int total = int(offsets.size());
    for (int i = 0; i < offsets.size(); ++i) {
        bool confirmed = false;
        const int value = ReadMemory(run, base + offsets[i], &confirmed);
        if (!confirmed)
            return Failed(base + offsets[i], i + 1);
        // Offsets that are never read stay 0; DecodeProgram makes an LM program's steps 13 to 24
        // empty anyway.
        image[offsets[i]] = char(value);
        if (offsets[i] == ProgramOffset::Type) {
            // For an LM program (type 0), the 18th progress report already carries 78 instead of
            // 138.
            offsets = ProgramReadOffsets(value == 0);
            total = int(offsets.size());
        }
        if (progress)
            progress(i + 1, total);
    }
    program = DecodeProgram(image);
    return Complete();
}

TransferResult SendProgramMemory(const RunCommand &run, int p, const ProgramRecord &program,
                                 const ByteProgress &progress)
{
    const int base = ProgramBase(p);
    const QByteArray image = EncodeProgram(program);
    const QList<int> offsets = ProgramSendOffsets();
    for (int i = 0; i < offsets.size(); ++i) {
        bool confirmed = false;
        WriteMemory(run, base + offsets[i], quint8(image[offsets[i]]), &confirmed);
        if (!confirmed)
            return Failed(base + offsets[i], i + 1);
        if (progress)
            progress(i + 1, int(offsets.size()));
    }
    return Complete();
}

TransferResult ReadReagentMemory(const RunCommand &run, int n, QByteArray &name)
{
    const int base = ReagentBase(n);
    QByteArray bytes(NameWidth, '\0');
    for (int i = 0; i < NameWidth; ++i) {
        bool confirmed = false;
        const int value = ReadMemory(run, base + i, &confirmed);
        if (!confirmed)
            return Failed(base + i, i + 1);
        bytes[i] = char(value);
    }
    name = bytes;
    return Complete();
}

TransferResult SendReagentMemory(const RunCommand &run, int n, QByteArrayView name)
{
    const int base = ReagentBase(n);
    const QByteArray bytes = ReagentNameBytes(name);
    for (int i = 0; i < NameWidth; ++i) {
        bool confirmed = false;
        WriteMemory(run, base + i, quint8(bytes[i]), &confirmed);
        if (!confirmed)
            return Failed(base + i, i + 1);
    }
    return Complete();
}
