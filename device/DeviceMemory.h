#pragma once

#include "device/core/MemoryRules.h"

class SerialLink;

// Command transactions over the link for the memory rules and the transfers.
// A port that is closed, or closes during the transaction, gives the empty
// reply: no command can be run.
RunCommand CommandsOver(SerialLink &link);

// Byte reads and writes of the instrument's memory over the serial link, with
// the attempt and confirmation rules of MemoryRules.h. confirmed (when given)
// tells whether the instrument really confirmed the byte. While the port is
// closed, or once it closes, no further attempt is made.
int ReadMemory(SerialLink &link, int address, bool *confirmed = nullptr);
void WriteMemory(SerialLink &link, int address, int value, bool *confirmed = nullptr);
