/*
 * Computes where programs and reagent names sit in instrument memory and turns a ProgramRecord
 * into its 150-byte image and back. The offset lists set the order a byte-by-byte transfer
 * follows: the header first, with the type last among the header bytes, so a read knows the step
 * count before it reaches the steps.
 */
#include "MemoryMap.h"

namespace {

constexpr int PauseBit = 0x80;
constexpr int AgitationBits = 0x0F;

char LowByte(qint64 value)
{
    return char(value & 0xFF);
}

int ByteAt(QByteArrayView image, int offset)
{
    return quint8(image[offset]);
}

} // namespace

int ProgramBase(int p)
{
    // Program 2 starts at 8192 + 150 = 8342.
    return ProgramArea + (p - 1) * ProgramBytes;
}

int ReagentBase(int n)
{
    return ReagentArea + (n - 1) * NameWidth;
}

int StepOffset(int v)
{
    // Vial 1 starts at offset 17 and vial 24 at 132, so the steps end at byte 136.
    return ProgramOffset::FirstStep + ProgramOffset::StepBytes * (v - 1);
}

namespace {

QList<int> Offsets(int steps)
{
    QList<int> offsets;
    offsets.reserve(ProgramHeaderBytes + steps * ProgramOffset::StepBytes);
    // The name and the four duration bytes right after it; this depends on Duration directly
    // following the name. The type byte then comes from the far end of the record.
    for (int i = 0; i < NameWidth + 4; ++i)
        offsets.append(ProgramOffset::Name + i);
    offsets.append(ProgramOffset::Type);
    for (int i = 0; i < steps * ProgramOffset::StepBytes; ++i)
        offsets.append(ProgramOffset::FirstStep + i);
    return offsets;
}

} // namespace

QList<int> ProgramSendOffsets()
{
    return Offsets(VialCount);
}

QList<int> ProgramReadOffsets(bool lm)
{
    return Offsets(lm ? LmVialCount : VialCount);
}

QByteArray EncodeProgram(const ProgramRecord &program)
{
    QByteArray image(ProgramBytes, '\0');
    const QByteArray name = FitName(program.Name, false);
    for (int i = 0; i < NameWidth; ++i)
        image[ProgramOffset::Name + i] = name[i];
    const quint32 duration = quint32(program.Duration);
    // Most significant byte first: a duration of 1000 (0x3E8) goes as 00 00 03 E8.
    for (int i = 0; i < 4; ++i)
        image[ProgramOffset::Duration + i] = LowByte(duration >> (8 * (3 - i)));
    for (int v = 1; v <= VialCount; ++v) {
        const VialStep step = program.usesVial(v) ? program.Vials[v] : VialStep::empty();
        const int at = StepOffset(v);
        image[at] = LowByte(step.Reagent);
        // Pause 1 with agitation 3 gives 0x80 + 3 = 0x83.
        image[at + 1] = LowByte(qint64(step.Pause) * PauseBit + step.Agit);
        image[at + 2] = LowByte(step.Hrs);
        image[at + 3] = LowByte(step.Min);
        image[at + 4] = LowByte(step.Temp);
    }
    image[ProgramOffset::Type] = LowByte(program.Type);
    return image;
}

ProgramRecord DecodeProgram(QByteArrayView image)
{
    Q_ASSERT(image.size() == ProgramBytes);
    ProgramRecord program;
    program.Name = image.sliced(ProgramOffset::Name, NameWidth).toByteArray();
    quint32 duration = 0;
    for (int i = 0; i < 4; ++i)
        duration = (duration << 8) | quint32(ByteAt(image, ProgramOffset::Duration + i));
    program.Duration = qint32(duration);
    // The type is decoded before the vial loop, which calls usesVial on this same record.
    program.Type = ByteAt(image, ProgramOffset::Type);
    for (int v = 1; v <= VialCount; ++v) {
        VialStep &step = program.Vials[v];
        if (!program.usesVial(v)) {
            step = VialStep::empty();
            continue;
        }
        const int at = StepOffset(v);
        step.Reagent = ByteAt(image, at);
        step.Agit = ByteAt(image, at + 1) & AgitationBits;
        step.Pause = (ByteAt(image, at + 1) & PauseBit) ? 1 : 0;
        step.Hrs = ByteAt(image, at + 2);
        step.Min = ByteAt(image, at + 3);
        step.Temp = ByteAt(image, at + 4);
    }
    return program;
}

QByteArray ReagentNameBytes(QByteArrayView name)
{
    return FitName(name, false);
}
