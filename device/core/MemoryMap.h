#pragma once

#include "store/ProgramStore.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// Where the instrument keeps its programs and reagent names, and how a program
// record and a reagent name lie there byte by byte.

// Program p (1-99) occupies ProgramBytes bytes from ProgramBase(p); reagent
// name n (1-200) occupies NameWidth bytes from ReagentBase(n). Both lie one
// after another without gaps.
inline constexpr int ProgramArea = 8192;
inline constexpr int ReagentArea = 4096;
inline constexpr int ProgramBytes = 150;
int ProgramBase(int p);
int ReagentBase(int n);

// Offsets within a program's bytes. Vial v's five bytes start at
// StepOffset(v): reagent, agitation and pause (bits 0-3 the level, bit 7 the
// pause), hours, minutes, temperature. The twelve bytes from 137 on are not used.
namespace ProgramOffset {
inline constexpr int Name = 0;
inline constexpr int Duration = 13; // four bytes, most significant first
inline constexpr int FirstStep = 17;
inline constexpr int StepBytes = 5;
inline constexpr int Type = 149; // 0 = LM, any other value EM
} // namespace ProgramOffset
int StepOffset(int v);

// The bytes a program transfer moves before the vial steps: name, total time
// and type. A read learns from them how many steps follow.
inline constexpr int ProgramHeaderBytes = NameWidth + 4 + 1;
// The bytes a send moves, and a read of an EM program: 138.
inline constexpr int ProgramTransferBytes =
    ProgramHeaderBytes + VialCount * ProgramOffset::StepBytes;

// The offsets a send writes, in order: the name, the total time, the type, and
// the five bytes of each of the 24 vial steps (138 in all).
QList<int> ProgramSendOffsets();
// The offsets a read reads, in order: the same header, then the steps the
// type uses: 12 for LM (78 in all), 24 for EM (138 in all).
QList<int> ProgramReadOffsets(bool lm);

// The 150 bytes of program as the instrument holds it. Every field goes as
// its low byte; an LM program's vials 13 to 24 are the empty step (reagent 1,
// every other byte 0) whatever the record holds there; the unused bytes are 0.
QByteArray EncodeProgram(const ProgramRecord &program);

// The record that 150 bytes of program memory hold. The type is the byte as
// it stands; of the agitation and pause byte the low four bits are the level
// and bit 7 the pause; an LM program's vials 13 to 24 are the empty step.
ProgramRecord DecodeProgram(QByteArrayView image);

// A reagent name as the instrument holds it: NameWidth bytes, one character a
// byte, padded with spaces, no terminator. Read back, those bytes are the name.
QByteArray ReagentNameBytes(QByteArrayView name);
