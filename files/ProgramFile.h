#pragma once

#include "store/ProgramStore.h"

#include <QString>

#include <optional>

// Program files: one program as the single section "Program" of an INI file,
// in the layout and by the writer of the store file's program sections, so
// that a file passes unchanged between this program and others that read it.
// Nothing here shows a window.

// The largest file ReadProgramFile reads.
inline constexpr qint64 MaxProgramFileSize = 1024 * 1024;

// Reads section "Program" of fileName into a fresh record. Every one of the 147
// keys must be there, and every value but "Name" and "Type" must be a whole
// signed 32-bit number; otherwise the file is no program file and the result
// is empty. A file larger than MaxProgramFileSize is not read. The name is fitted to 13 characters
// (an empty name gives 13 spaces); "Type" gives LM only for the exact text "LM", EM for anything
// else.
std::optional<ProgramRecord> ReadProgramFile(const QString &fileName);

// Why WriteProgramFile failed.
struct ProgramFileError
{
    QString reason; // the file system's words
};

// Writes program p of store as the only content of fileName. A file that is
// there already is replaced whatever it holds, in one step once the new one
// is complete, so that a failed export leaves it as it was.
std::optional<ProgramFileError> WriteProgramFile(const ProgramStore &store, int p,
                                                 const QString &fileName);
