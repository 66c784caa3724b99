/*
 * Builds the byte read and write commands and checks each reply against its request before
 * accepting it. ReadMemory and WriteMemory call run once per attempt and stop at the first
 * accepted reply, at an empty reply, or after MemoryAttempts tries.
 */
#include "MemoryRules.h"

#include "CommandTransaction.h"
#include "HexText.h"

namespace {

// The fields of a memory reply: "?1" + command characters, one separator, the
// address at characters 6-9, one separator, the value from character 11 on.
QByteArray EchoedAddress(const QByteArray &reply)
{
    // For the reply "?125,2000,3F" to ReadCommand(0x2000), this gives "2000".
    return reply.mid(5, 4);
}

bool EchoedValue(const QByteArray &reply, int &value)
{
    // Clamped, so a reply of ten characters or fewer gives an empty view, which ParseHexNumber
    // refuses.
    return ParseHexNumber(QByteArrayView(reply).sliced(qMin(reply.size(), qsizetype(10))), value);
}

// A reply to command itself, not the timeout result nor the reply to another
// command a second transaction left behind.
bool IsAnswerTo(const QByteArray &reply, const QByteArray &command)
{
    // The timeout result "?12500000000" would otherwise pass as address 0000 holding 00.
    return reply.startsWith(CommandTransaction::replyPrefixOf(command)) &&
           reply != CommandTransaction::timeoutResult(command);
}

bool IsByte(int value)
{
    // ParseHexNumber accepts values up to 0x7FFFFFFF, so a longer value text such as "1FF" is
    // refused here.
    return value >= 0 && value <= 0xFF;
}

} // namespace

QByteArray ReadCommand(int address)
{
    return QByteArrayLiteral("25,") + Hex4(address);
}

QByteArray WriteCommand(int address, int value)
{
    return QByteArrayLiteral("26,") + Hex4(address) + ',' + Hex2(value);
}

int ReadMemory(const RunCommand &run, int address, bool *confirmed)
{
    const QByteArray command = ReadCommand(address);
    const QByteArray address4 = Hex4(address);
    int result = 0;
    bool accepted = false;
    for (int attempt = 0; attempt < MemoryAttempts && !accepted; ++attempt) {
        const QByteArray reply = run(command);
        if (reply.isEmpty())
            break;
        int value = 0;
        const bool parsed = EchoedValue(reply, value);
        if (parsed)
            result = value;
        accepted = parsed && IsByte(value) && EchoedAddress(reply) == address4 &&
                   IsAnswerTo(reply, command);
    }
    if (confirmed)
        *confirmed = accepted;
    return result;
}

void WriteMemory(const RunCommand &run, int address, int value, bool *confirmed)
{
    const QByteArray command = WriteCommand(address, value);
    const QByteArray address4 = Hex4(address);
    // WriteCommand sends only Hex2(value), so 300 goes as "2C" and the echo must be 0x2C.
    const int sent = value & 0xFF;
    bool done = false;
    for (int attempt = 0; attempt < MemoryAttempts && !done; ++attempt) {
        const QByteArray reply = run(command);
        if (reply.isEmpty())
            break;
        int echoed = 0;
        done = EchoedValue(reply, echoed) && echoed == sent && EchoedAddress(reply) == address4 &&
               IsAnswerTo(reply, command);
    }
    if (confirmed)
        *confirmed = done;
}
