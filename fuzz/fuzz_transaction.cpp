// The command transaction with the memory rules and the hexadecimal helpers,
// on any reply bytes and timer ticks: every line written is the framed
// request; a transaction resends at most five times and then ends with the
// timeout result; a completed reply begins with the reply prefix and holds no
// LF; a byte read or write makes at most five transactions; a write counts as
// confirmed only when a reply to that write echoed its address and value, and
// a read only when a reply to that read echoed its address and a byte value.
//
// Input: the operation, address and value, eight bytes for the hexadecimal
// helpers, then the script of events: 0xFF is a timer tick, any other byte n
// is followed by n % 16 + 1 bytes received from the instrument.

#include "FuzzCheck.h"
#include "device/core/CommandTransaction.h"
#include "device/core/HexText.h"
#include "device/core/MemoryRules.h"

#include <cstdint>
#include <cstdio>

namespace {

// Upper-case hexadecimal of the low bits of value, by the C library.
QByteArray HexDigits(std::uint64_t value, int digits)
{
    const std::uint64_t mask = digits == 16 ? ~0ULL : (1ULL << (4 * digits)) - 1;
    char text[32];
    std::snprintf(text, sizeof text, "%0*llX", digits,
                  static_cast<unsigned long long>(value & mask));
    return QByteArray(text);
}

// The value of an all-hexadecimal text, or -1 when it is not one or too large for 31 bits.
long long HexValue(const QByteArray &text)
{
    if (text.isEmpty())
        return -1;
    long long value = 0;
    for (const char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
        if (value > 0x7FFFFFFF)
            return -1;
    }
    return value;
}

void CheckHexHelpers(std::uint64_t bits)
{
    const auto value = static_cast<qint64>(bits);
    FUZZ_CHECK(Hex2(value) == HexDigits(bits, 2), Hex2(value));
    FUZZ_CHECK(Hex4(value) == HexDigits(bits, 4), Hex4(value));
    FUZZ_CHECK(Hex8(value) == HexDigits(bits, 8), Hex8(value));
    const QByteArray text = HexDigits(bits & 0x7FFFFFFF, 8);
    int parsed = -1;
    FUZZ_CHECK(ParseHexNumber(text, parsed) && parsed == int(bits & 0x7FFFFFFF), text);
}

// The instrument's side: replies and silences as the script has them.
class Script
{
public:
    explicit Script(FuzzInput &input)
        : m_input(input)
    {}

    // Runs one transaction for command to its end and returns its reply text.
    // A second transaction takes the same bytes one at a time: how the bytes
    // are split into notifications must not matter, and it shows the reply at
    // the moment it completes (bytes after the CR in the same notification
    // may still change it, as they would outside a transaction).
    QByteArray run(const QByteArray &command)
    {
        ++transactions;
        const QByteArray line = m_link.start(command);
        FUZZ_CHECK(line == "!1" + command + '\r', line);
        FUZZ_CHECK(m_bytewise.start(command) == line, "the two transactions differ");
        const QByteArray prefix = "?1" + command.left(2);
        int sends = 1;
        int ticks = 0;
        bool completed = false;
        while (m_link.isWaiting()) {
            const unsigned char event = m_input.atEnd() ? 0xFF : m_input.byte();
            if (event == 0xFF) {
                ++ticks;
                const QByteArray again = m_link.tick();
                FUZZ_CHECK(m_bytewise.tick() == again, "the two transactions differ");
                if (!again.isEmpty()) {
                    FUZZ_CHECK(again == line, again);
                    ++sends;
                }
            } else {
                const QByteArray bytes = m_input.bytes(event % 16 + 1);
                completed = m_link.received(bytes);
                bool completedBytewise = false;
                for (const char c : bytes) {
                    if (m_bytewise.received(QByteArrayView(&c, 1))) {
                        FUZZ_CHECK(m_bytewise.replyText().left(4) == prefix,
                                   "completed without the prefix: " + m_bytewise.replyText());
                        completedBytewise = true;
                    }
                }
                FUZZ_CHECK(completed == completedBytewise, "completion depends on the split");
            }
            FUZZ_CHECK(m_bytewise.isWaiting() == m_link.isWaiting() &&
                           m_bytewise.replyText() == m_link.replyText(),
                       "the split changed the reply: " + m_link.replyText());
            FUZZ_CHECK(sends <= 1 + CommandTransaction::MaxResends, "more than five resends");
        }
        const QByteArray reply = m_link.replyText();
        FUZZ_CHECK(!reply.contains('\n'), "an LF in the reply");
        if (!completed) {
            FUZZ_CHECK(ticks == 1 + CommandTransaction::MaxResends,
                       "ended without reply or timeout");
            FUZZ_CHECK(sends == 1 + CommandTransaction::MaxResends, "not five resends");
            FUZZ_CHECK(reply == prefix + "00000000", "not the timeout result: " + reply);
        }
        last = reply;
        return reply;
    }

    int transactions = 0;
    QByteArray last;

private:
    FuzzInput &m_input;
    CommandTransaction m_link;
    CommandTransaction m_bytewise;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const unsigned operation = input.byte() % 3; // 0 read, 1 write, 2 write of any value
    const int high = input.byte();
    const int low = input.byte();
    const int beyond16Bits = input.byte() & 1 ? 0x10000 : 0;
    const int address = (high << 8 | low) + beyond16Bits;
    const int value = input.byte() - (operation == 2 ? 128 : 0); // may lie outside a byte
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = bits << 8 | input.byte();
    CheckHexHelpers(bits);

    Script script(input);
    const RunCommand run = [&script](const QByteArray &command) {
        return script.run(command);
    };
    const QByteArray address4 = HexDigits(std::uint64_t(address), 4);
    if (operation == 0) {
        bool confirmed = false;
        const int result = ReadMemory(run, address, &confirmed);
        FUZZ_CHECK(script.transactions >= 1 && script.transactions <= 5, "read transactions");
        FUZZ_CHECK(confirmed || script.transactions == 5, "gave up before five attempts");
        if (confirmed) {
            const QByteArray &reply = script.last;
            FUZZ_CHECK(reply.startsWith("?125") && reply != "?12500000000", reply);
            FUZZ_CHECK(reply.mid(5, 4) == address4, reply);
            FUZZ_CHECK(HexValue(reply.mid(10)) == result && result >= 0 && result <= 0xFF, reply);
        }
    } else {
        bool confirmed = false;
        WriteMemory(run, address, value, &confirmed);
        FUZZ_CHECK(script.transactions >= 1 && script.transactions <= 5, "write transactions");
        FUZZ_CHECK(confirmed || script.transactions == 5, "gave up before five attempts");
        if (confirmed) {
            const QByteArray &reply = script.last;
            // The byte that went out is the value's low byte; its echo confirms it.
            FUZZ_CHECK(reply.startsWith("?126") && reply != "?12600000000", reply);
            FUZZ_CHECK(reply.mid(5, 4) == address4, reply);
            FUZZ_CHECK(HexValue(reply.mid(10)) == (value & 0xFF), reply);
        }
    }
    return 0;
}
