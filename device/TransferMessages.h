#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The titles and texts of the messages the transfers show.
namespace TransferMessages {

inline constexpr auto ReadProgramTitle = "Read Program from Quenor";
inline constexpr auto SendProgramTitle = "Send Program to Quenor";
inline constexpr auto ReadReagentTitle = "Read Reagent from Quenor";
inline constexpr auto ReadAllReagentsTitle = "Read ALL Reagents from Quenor";
inline constexpr auto SendReagentTitle = "Send Reagent to Quenor";
inline constexpr auto ReadAllTitle = "Read All from Quenor";
inline constexpr auto SendAllTitle = "Send All to Quenor";
inline constexpr auto SendChangedTitle = "Send Changed to Quenor";

// Why a transfer stopped.
enum class Cause {
    NoAnswer,       // a byte that no attempt confirmed
    ConnectionLost, // the port closed under the transfer
};

// Why a transfer stopped, in words: "the Quenor did not answer correctly".
QString CauseText(Cause cause);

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

// A store file that could not be written; with then, a paragraph of what
// followed from it.
QString NotSaved(const QString &fileName, const QString &reason, const QString &then = {});

// The whole instrument in one operation.
enum class Direction { Read, Send };
// "All programs and reagent names, which are stored on the Quenor, will be
// overwritten. Are you sure?"
QString SendAllQuestion();
// The programs and reagent names changed on this PC and not sent (numbers
// ascending), as the questions name them: "Program05, Program12, Reagent 007".
QString UnsentChanges(const QList<int> &programs, const QList<int> &reagents);
// Asked before a whole read replaces changes that were never sent
// (UnsentChanges).
QString ReadAllQuestion(const QString &unsentChanges);
// A program as the messages name it: "Program05".
QString ProgramLabel(int p);
// What the progress window shows: "Reagent 007", "Program 05".
QString ReagentItem(int n);
QString ProgramItem(int p);
// "About 6 min 20 s left", "About 45 s left".
QString TimeLeft(qint64 seconds);

// How a whole transfer ended, and what it had done: reagent names done
// (0-200), then programs done (0-99). A cancelled or failed transfer stopped
// at the item after the last one done; one whose save failed (NotSaved, the
// text for NotSaved()'s then) stopped after the last one done.
enum class Ending { Complete, Cancelled, Failed, NotSaved };
QString WholeTransferReport(Direction direction, Ending ending, int reagentsDone, int programsDone,
                            Cause cause = Cause::NoAnswer);
// After a save failed in a whole transfer: what of the reagent names done
// (namesSaved: they are in Quenor.ini) and of programs 1 to programsDone
// (1 to programsSaved are in Quenor.ini) is where. "Quenor.ini holds the
// reagent names and program 01 as read; programs 02 to 03 are only in this
// PC's memory."
QString WhatWasSaved(Direction direction, int reagentsDone, bool namesSaved, int programsDone,
                     int programsSaved);

// Sending only what has not reached the instrument.
// "Program05, Reagent 007, which are stored on the Quenor, will be overwritten
// by the changes on this PC. Are you sure?"
QString SendChangedQuestion(const QString &unsentChanges);
// Told when everything on this PC has reached the instrument.
QString NothingToSend();
// How it ended: the names and programs sent (in the order sent, names
// first), the item at which it stopped when it did not complete ("Program05",
// "Reagent 007"), and for a failed save, the names saved (namesSaved) and how
// many of the programs sent are in Quenor.ini.
QString SendChangedReport(Ending ending, const QList<int> &reagentsSent,
                          const QList<int> &programsSent, const QString &stoppedAt,
                          Cause cause = Cause::NoAnswer, bool namesSaved = true,
                          int programsSaved = 0);

} // namespace TransferMessages
