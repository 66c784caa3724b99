#pragma once

#include "MemoryRules.h"
#include "store/ProgramStore.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

// The byte loops that move one program or one reagent name between the store
// and the instrument's memory, with the rules of MemoryRules.h for each byte.
// They stop at the first byte no attempt confirmed, and a read hands over its
// record or name only once every byte has been read, so a silent, garbled or
// vanished instrument never changes what the caller holds.

// Told after each byte: the bytes done and the bytes the transfer moves in
// all. A program read learns its total from the type byte (78 bytes for LM,
// 138 for EM), so the total may fall once on the way.
using ByteProgress = std::function<void(int done, int total)>;

// Where a transfer ended: the address of the byte that failed, or -1, and
// that byte's place in the transfer, counted from 1 (0 when complete).
struct TransferResult
{
    bool complete = false;
    int failedAddress = -1;
    int failedByte = 0;
};

// Reads program p: name, total time and type, then the vial steps the type
// uses; an LM program's steps 13 to 24 become the empty step. Sets program
// only when complete. A blank name proves nothing about the steps: they are
// read like any other program's.
TransferResult ReadProgramMemory(const RunCommand &run, int p, ProgramRecord &program,
                                 const ByteProgress &progress = {});

// Writes program p, 138 bytes: name, total time, type, and the 24 vial steps
// (the empty step for 13 to 24 of an LM program).
TransferResult SendProgramMemory(const RunCommand &run, int p, const ProgramRecord &program,
                                 const ByteProgress &progress = {});

// Reads the 13 bytes of reagent name n; sets name only when complete.
TransferResult ReadReagentMemory(const RunCommand &run, int n, QByteArray &name);

// Writes reagent name n, padded with spaces to 13 bytes.
TransferResult SendReagentMemory(const RunCommand &run, int n, QByteArrayView name);
