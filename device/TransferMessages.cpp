#include "TransferMessages.h"

#include "store/StoreHelpers.h"
#include "store/Win1252.h"

#include <QDir>

namespace TransferMessages {

namespace {

const QString Paragraph = QStringLiteral("\r\n\r\n");

QString Program(int p)
{
    return QStringLiteral("Program") + QString::fromLatin1(PadNumber(p, 2));
}

QString Reagent(int n)
{
    return QStringLiteral("Reagent ") + QString::fromLatin1(PadNumber(n, 3));
}

QString Quoted(const QByteArray &name)
{
    return QStringLiteral(" (\"") + FromWin1252(FitName(name, true)) + QStringLiteral("\")");
}

QString Why(Cause cause)
{
    return cause == Cause::ConnectionLost ? QStringLiteral("the connection to the Quenor was lost.")
                                          : QStringLiteral("the Quenor did not answer correctly.");
}

} // namespace

QString SendProgramQuestion(int p)
{
    return Program(p) +
           QStringLiteral(", which is stored on the Quenor, will be overwritten. Are you sure?");
}

QString ProgramNotRead(int p, Cause cause)
{
    return Program(p) + QStringLiteral(" could not be read: ") + Why(cause) + Paragraph +
           QStringLiteral("The program on this PC has not been changed.");
}

QString ProgramNotSent(int p, const QByteArray &name, Cause cause)
{
    return Program(p) + Quoted(name) + QStringLiteral(" could not be sent: ") + Why(cause) +
           Paragraph +
           QStringLiteral("The Quenor may now hold a partly sent program. Please send it again.");
}

QString ReagentNotRead(int n, Cause cause)
{
    return Reagent(n) + QStringLiteral(" could not be read: ") + Why(cause) + Paragraph +
           QStringLiteral("The name on this PC has not been changed.");
}

QString ReagentNotSent(int n, const QByteArray &name, Cause cause)
{
    return Reagent(n) + Quoted(name) + QStringLiteral(" could not be sent: ") + Why(cause) +
           Paragraph +
           QStringLiteral("The Quenor may now hold a partly sent name. Please send it again.");
}

QString ReadAllStopped(int n, Cause cause)
{
    return QStringLiteral("Reading all reagents stopped at ") + Reagent(n).toLower() +
           QStringLiteral(": ") + Why(cause) + Paragraph +
           QStringLiteral("The names read before it have been kept.");
}

QString NotSaved(const QString &fileName, const QString &reason)
{
    return QDir::toNativeSeparators(fileName) + QStringLiteral(" could not be saved: ") + reason +
           u'.';
}

} // namespace TransferMessages
