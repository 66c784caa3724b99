/*
 * Builds each message text the transfers show from a few private pieces: item labels with
 * zero-padded numbers, the cause sentence, the quoted store name and a blank-line paragraph break.
 * Programs come in two spellings, "Program05" for questions and reports and "Program 05" for the
 * progress window. The whole-transfer reports count reagent names first, then programs, and turn
 * those counts into ranges and into the item where a transfer stopped. The send-changed texts take
 * the lists of items as sent and split them by what reached Quenor.ini.
 */
#include "TransferMessages.h"

#include "store/StoreConstants.h"
#include "store/StoreHelpers.h"
#include "store/Win1252.h"

#include <QDir>
#include <QStringList>

namespace TransferMessages {

namespace {

// Two CR LF pairs separate paragraphs, leaving a blank line between them.
const QString Paragraph = QStringLiteral("\r\n\r\n");

QString Program(int p)
{
    // No space before the number: 5 gives "Program05", while ProgramItem gives "Program 05".
    return QStringLiteral("Program") + QString::fromLatin1(PadNumber(p, 2));
}

QString Reagent(int n)
{
    return QStringLiteral("Reagent ") + QString::fromLatin1(PadNumber(n, 3));
}

QString Quoted(const QByteArray &name)
{
    // The store's bytes are Windows-1252, so they are decoded before being quoted.
    return QStringLiteral(" (\"") + FromWin1252(FitName(name, true)) + QStringLiteral("\")");
}

QString Why(Cause cause)
{
    // Adds the full stop that ends the first sentence of a failure message.
    return CauseText(cause) + u'.';
}

} // namespace

QString CauseText(Cause cause)
{
    return cause == Cause::ConnectionLost ? QStringLiteral("the connection to the Quenor was lost")
                                          : QStringLiteral("the Quenor did not answer correctly");
}

QString SendProgramQuestion(int p)
{
    return Program(p) +
           QStringLiteral(", which is stored on the Quenor, will be overwritten. Are you sure?");
}

namespace {

// "Program05 could not be read: the Quenor did not answer correctly.", a
// paragraph, and what followed from it.
QString CouldNot(const QString &item, const char *verb, Cause cause, const char *then)
{
    // CouldNot("Reagent 007", "read", Cause::NoAnswer, then) gives "Reagent 007 could not be read:
    // the Quenor did not answer correctly.", then a blank line and then.
    return item + QStringLiteral(" could not be ") + QLatin1StringView(verb) +
           QStringLiteral(": ") + Why(cause) + Paragraph + QLatin1StringView(then);
}

} // namespace

QString ProgramNotRead(int p, Cause cause)
{
    return CouldNot(Program(p), "read", cause, "The program on this PC has not been changed.");
}

QString ProgramNotSent(int p, const QByteArray &name, Cause cause)
{
    return CouldNot(Program(p) + Quoted(name), "sent", cause,
                    "The Quenor may now hold a partly sent program. Please send it again.");
}

QString ReagentNotRead(int n, Cause cause)
{
    return CouldNot(Reagent(n), "read", cause, "The name on this PC has not been changed.");
}

QString ReagentNotSent(int n, const QByteArray &name, Cause cause)
{
    return CouldNot(Reagent(n) + Quoted(name), "sent", cause,
                    "The Quenor may now hold a partly sent name. Please send it again.");
}

QString ReadAllStopped(int n, Cause cause)
{
    // Lower-cased so that it reads mid-sentence: "stopped at reagent 042".
    return QStringLiteral("Reading all reagents stopped at ") + Reagent(n).toLower() +
           QStringLiteral(": ") + Why(cause) + Paragraph +
           QStringLiteral("The names read before it have been kept.");
}

QString NotSaved(const QString &fileName, const QString &reason, const QString &then)
{
    const QString text = QDir::toNativeSeparators(fileName) +
                         QStringLiteral(" could not be saved: ") + reason + u'.';
    // Without then, the message ends after the reason sentence.
    return then.isEmpty() ? text : text + Paragraph + then;
}

QString SendAllQuestion()
{
    return QStringLiteral("All programs and reagent names, which are stored on the Quenor, will "
                          "be overwritten. Are you sure?");
}

QString UnsentChanges(const QList<int> &programs, const QList<int> &reagents)
{
    // Programs come before reagents here, while SentItems lists names first, as they are sent.
    QStringList items;
    for (const int p : programs)
        items.append(Program(p));
    for (const int n : reagents)
        items.append(Reagent(n));
    return items.join(QStringLiteral(", "));
}

QString ReadAllQuestion(const QString &unsentChanges)
{
    return QStringLiteral("All programs and reagent names on this PC will be replaced by those "
                          "stored on the Quenor. The changes to ") +
           unsentChanges + QStringLiteral(" have not been sent and will be lost. Are you sure?");
}

QString ProgramLabel(int p)
{
    return Program(p);
}

QString ReagentItem(int n)
{
    return Reagent(n);
}

QString ProgramItem(int p)
{
    // The progress window's spelling, with a space, unlike Program.
    return QStringLiteral("Program ") + QString::fromLatin1(PadNumber(p, 2));
}

QString TimeLeft(qint64 seconds)
{
    // Clamped to at least 1, so a nearly finished transfer never shows "About 0 s left".
    seconds = qMax(seconds, qint64(1));
    const qint64 minutes = seconds / 60;
    // 380 seconds gives 6 minutes and 20 s, "About 6 min 20 s left"; 45 gives "About 45 s left".
    const QString rest = QString::number(seconds % 60) + QStringLiteral(" s");
    return QStringLiteral("About ") +
           (minutes > 0 ? QString::number(minutes) + QStringLiteral(" min ") + rest : rest) +
           QStringLiteral(" left");
}

namespace {

// "Reagent names 001 to 057", "All 200 reagent names and programs 01 to 12".
QString Done(int reagentsDone, int programsDone)
{
    // Nothing done gives an empty text, which WholeTransferReport turns into "Nothing has been
    // read." or "sent.".
    if (reagentsDone == 0)
        return {};
    if (reagentsDone == 1)
        return QStringLiteral("Reagent name 001");
    // Below ReagentCount, programsDone is not looked at, because programs follow the names.
    if (reagentsDone < ReagentCount)
        return QStringLiteral("Reagent names 001 to ") +
               QString::fromLatin1(PadNumber(reagentsDone, 3));
    QString done = QStringLiteral("All 200 reagent names");
    if (programsDone == ProgramCount)
        done += QStringLiteral(" and all 99 programs");
    else if (programsDone == 1)
        done += QStringLiteral(" and program 01");
    else if (programsDone > 1)
        done += QStringLiteral(" and programs 01 to ") +
                QString::fromLatin1(PadNumber(programsDone, 2));
    return done;
}

} // namespace

QString WholeTransferReport(Direction direction, Ending ending, int reagentsDone, int programsDone,
                            Cause cause)
{
    const bool read = direction == Direction::Read;
    const QString verb = read ? QStringLiteral("read") : QStringLiteral("sent");
    const QString done = Done(reagentsDone, programsDone);
    // Only a single name takes "has": "Reagent name 001 has been sent."
    const QString has =
        reagentsDone == 1 ? QStringLiteral(" has been ") : QStringLiteral(" have been ");
    QString haveBeen = done.isEmpty() ? QStringLiteral("Nothing has been ") + verb + u'.'
                                      : done + has + verb + u'.';
    if (ending == Ending::Complete)
        return haveBeen;
    // A failed save stopped after the last item done, so that item is named. With 3 programs done
    // this gives "Reading stopped after Program03."; with no programs it names the last reagent
    // done.
    if (ending == Ending::NotSaved)
        return (read ? QStringLiteral("Reading") : QStringLiteral("Sending")) +
               QStringLiteral(" stopped after ") +
               (programsDone > 0 ? Program(programsDone) : Reagent(reagentsDone)) +
               QStringLiteral(". ") + haveBeen;
    // Cancelled and failed transfers stopped at the next item: with 57 names done, Reagent 058;
    // with all names and 4 programs, Program05.
    const QString where =
        reagentsDone < ReagentCount ? Reagent(reagentsDone + 1) : Program(programsDone + 1);
    if (ending == Ending::Cancelled)
        return QStringLiteral("Cancelled before ") + where + QStringLiteral(". ") + haveBeen;
    QString text = (read ? QStringLiteral("Reading") : QStringLiteral("Sending")) +
                   QStringLiteral(" stopped at ") + where + QStringLiteral(": ") + Why(cause) +
                   Paragraph + haveBeen;
    // A read leaves the rest on this PC as it was. A send may have left the item it stopped at
    // partly written: a name while reagents were going, a program after.
    text += read ? QStringLiteral(" The rest on this PC has not been changed.")
                 : QStringLiteral(" The Quenor may now hold a partly sent ") +
                       (reagentsDone < ReagentCount ? QStringLiteral("name")
                                                    : QStringLiteral("program")) +
                       QStringLiteral(".");
    return text;
}

namespace {

// "program 03", "programs 03 to 05"; empty when from is past to.
QString Programs(int from, int to)
{
    // programsSaved equal to programsDone gives from past to, so there are no unsaved programs.
    if (from > to)
        return {};
    if (from == to)
        return QStringLiteral("program ") + QString::fromLatin1(PadNumber(from, 2));
    return QStringLiteral("programs ") + QString::fromLatin1(PadNumber(from, 2)) +
           QStringLiteral(" to ") + QString::fromLatin1(PadNumber(to, 2));
}

// "the reagent names", "reagent names 001 to 057", "reagent name 001".
QString Names(int reagentsDone)
{
    if (reagentsDone == ReagentCount)
        return QStringLiteral("the reagent names");
    if (reagentsDone == 1)
        return QStringLiteral("reagent name 001");
    return QStringLiteral("reagent names 001 to ") +
           QString::fromLatin1(PadNumber(reagentsDone, 3));
}

QString Both(const QString &names, const QString &programs)
{
    // With one side empty, the other stands alone, without "and".
    if (names.isEmpty() || programs.isEmpty())
        return names + programs;
    return names + QStringLiteral(" and ") + programs;
}

} // namespace

QString WhatWasSaved(Direction direction, int reagentsDone, bool namesSaved, int programsDone,
                     int programsSaved)
{
    const QString names = Names(reagentsDone);
    // When the names failed to save, saved is empty and every program done counts as unsaved.
    const QString saved = namesSaved ? Both(names, Programs(1, programsSaved)) : QString();
    const QString unsaved = namesSaved ? Programs(programsSaved + 1, programsDone)
                                       : Both(names, Programs(1, programsDone));
    // The verb is singular only when unsaved is one item: programsSaved 2 and programsDone 3 give
    // "program 03 is".
    const bool one = unsaved.startsWith(QStringLiteral("program ")) ||
                     unsaved == QStringLiteral("reagent name 001");
    const bool read = direction == Direction::Read;
    // Send, names not saved, 200 names and 2 programs done: "Quenor.ini has not been changed: the
    // reagent names and programs 01 to 02 are on the Quenor, but Quenor.ini still holds them as
    // before."
    QString text = saved.isEmpty()
                       ? QStringLiteral("Quenor.ini has not been changed: ")
                       : QStringLiteral("Quenor.ini holds ") + saved +
                             (read ? QStringLiteral(" as read; ") : QStringLiteral(" as sent; "));
    text += unsaved + (one ? QStringLiteral(" is ") : QStringLiteral(" are "));
    if (read)
        return text + QStringLiteral("only in this PC's memory.");
    return text + QStringLiteral("on the Quenor, but Quenor.ini still holds ") +
           (one ? QStringLiteral("it") : QStringLiteral("them")) + QStringLiteral(" as before.");
}

namespace {

// "Reagent 007, Program05": names first, as they are sent.
QString SentItems(const QList<int> &reagents, const QList<int> &programs)
{
    QStringList items;
    for (const int n : reagents)
        items.append(Reagent(n));
    for (const int p : programs)
        items.append(Program(p));
    return items.join(QStringLiteral(", "));
}

QString HaveBeenSent(const QList<int> &reagents, const QList<int> &programs)
{
    // The total count chooses the verb: a single item gives "Program05 has been sent."
    const qsizetype count = reagents.size() + programs.size();
    if (count == 0)
        return QStringLiteral("Nothing has been sent.");
    return SentItems(reagents, programs) +
           (count == 1 ? QStringLiteral(" has been sent.") : QStringLiteral(" have been sent."));
}

} // namespace

QString SendChangedQuestion(const QString &unsentChanges)
{
    // No comma means a single item, so the verb is singular; this relies on UnsentChanges joining
    // with ", ".
    const bool one = !unsentChanges.contains(u',');
    return unsentChanges +
           (one ? QStringLiteral(", which is stored on the Quenor, will be overwritten")
                : QStringLiteral(", which are stored on the Quenor, will be overwritten")) +
           QStringLiteral(" by the changes on this PC. Are you sure?");
}

QString NothingToSend()
{
    return QStringLiteral("Every program and reagent name on this PC has reached the Quenor: "
                          "there is nothing to send.");
}

QString SendChangedReport(Ending ending, const QList<int> &reagentsSent,
                          const QList<int> &programsSent, const QString &stoppedAt, Cause cause,
                          bool namesSaved, int programsSaved)
{
    QString sent = HaveBeenSent(reagentsSent, programsSent);
    switch (ending) {
    case Ending::Complete:
        return sent;
    case Ending::Cancelled:
        return QStringLiteral("Cancelled before ") + stoppedAt + QStringLiteral(". ") + sent;
    case Ending::Failed:
        // The kind of partly sent item follows from stoppedAt's label: "Reagent 007" gives name,
        // anything else gives program.
        return QStringLiteral("Sending stopped at ") + stoppedAt + QStringLiteral(": ") +
               Why(cause) + Paragraph + sent +
               QStringLiteral(" The Quenor may now hold a partly sent ") +
               (stoppedAt.startsWith(QStringLiteral("Reagent")) ? QStringLiteral("name.")
                                                                : QStringLiteral("program."));
    case Ending::NotSaved:
        break;
    }
    // programsSaved must lie between 0 and programsSent.size(), as first and sliced require.
    const QList<int> programsInFile = programsSent.first(programsSaved);
    const QList<int> programsNotInFile = programsSent.sliced(programsSaved);
    const QString inFile = namesSaved ? SentItems(reagentsSent, programsInFile) : QString();
    // When the names failed to save, inFile is empty and every item sent is listed as only on the
    // Quenor.
    const QString notInFile =
        namesSaved ? SentItems({}, programsNotInFile) : SentItems(reagentsSent, programsSent);
    // namesSaved, reagents {7}, programs {5, 12} and programsSaved 1 give inFile "Reagent 007,
    // Program05" and notInFile "Program12", so "is" and "it".
    const bool one = !notInFile.contains(u',');
    QString where = inFile.isEmpty() ? QStringLiteral("Quenor.ini has not been changed: ")
                                     : QStringLiteral("Quenor.ini holds ") + inFile +
                                           QStringLiteral(" as sent; ");
    where += notInFile + (one ? QStringLiteral(" is") : QStringLiteral(" are")) +
             QStringLiteral(" on the Quenor, but Quenor.ini still holds ") +
             (one ? QStringLiteral("it") : QStringLiteral("them")) + QStringLiteral(" as before.");
    return QStringLiteral("Sending stopped after ") + stoppedAt + QStringLiteral(". ") + sent +
           Paragraph + where;
}

} // namespace TransferMessages
