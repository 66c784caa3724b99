#pragma once

#include <QByteArray>

#include <functional>

// Runs one command transaction for command (without framing) and returns the
// reply text it left: the reply, or the timeout result. An empty result means
// the command could not be run at all (the port is gone): the memory
// operations then make no further attempts.
using RunCommand = std::function<QByteArray(const QByteArray &command)>;

// Attempts a byte read or write makes before it gives up.
//
// The two retry layers multiply: each attempt is a whole command transaction,
// which itself sends the request once and resends it up to 5 times, a reply
// period (1 s) apart, before it ends unanswered. A byte the instrument never
// answers thus fails only after about 5 x 6 = 30 seconds, and a transfer
// stopped by a silent instrument waits that long at its first byte.
inline constexpr int MemoryAttempts = 5;

// "25," + Hex4(address) and "26," + Hex4(address) + "," + Hex2(value).
QByteArray ReadCommand(int address);
QByteArray WriteCommand(int address, int value);

// Reads the byte at address with up to five transactions. An attempt is
// accepted only when it is a real reply to this read (not the timeout result,
// not a reply to another command), echoes the address at characters 6-9 and
// carries a byte value 0-255 in hexadecimal from character 11 to its end;
// anything else (a garbled or missing value, a trailing space) is retried.
// Returns the accepted value, or when no attempt was accepted the last value
// that could be parsed (0 when none could). confirmed (when given) tells
// whether an attempt was accepted.
int ReadMemory(const RunCommand &run, int address, bool *confirmed = nullptr);

// Writes the low byte of value at address with up to five transactions, until a
// reply to this write echoes both the address and that byte. The timeout result
// and a reply without a readable value never confirm a write, so a silent
// instrument always gets five attempts. confirmed (when given) tells whether a
// reply confirmed it.
void WriteMemory(const RunCommand &run, int address, int value, bool *confirmed = nullptr);
