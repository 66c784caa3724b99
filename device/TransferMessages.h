#pragma once

#include <QByteArray>
#include <QString>

// The titles and texts of the messages the transfers show.
namespace TransferMessages {

inline constexpr auto ReadProgramTitle = "Read Program from Quenor";
inline constexpr auto SendProgramTitle = "Send Program to Quenor";
inline constexpr auto ReadReagentTitle = "Read Reagent from Quenor";
inline constexpr auto ReadAllReagentsTitle = "Read ALL Reagents from Quenor";
inline constexpr auto SendReagentTitle = "Send Reagent to Quenor";

// Why a transfer stopped.
enum class Cause {
    NoAnswer,       // a byte that no attempt confirmed
    ConnectionLost, // the port closed under the transfer
};

// The question before a program is sent: "Program05, which is stored on the
// Quenor, will be overwritten. Are you sure?"
QString SendProgramQuestion(int p);

// A program or reagent transfer that stopped; name is the store's name
// (Windows-1252, trailing spaces allowed).
QString ProgramNotRead(int p, Cause cause);
QString ProgramNotSent(int p, const QByteArray &name, Cause cause);
QString ReagentNotRead(int n, Cause cause);
QString ReagentNotSent(int n, const QByteArray &name, Cause cause);
QString ReadAllStopped(int n, Cause cause);

// A store file that could not be written.
QString NotSaved(const QString &fileName, const QString &reason);

} // namespace TransferMessages
