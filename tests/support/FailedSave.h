#pragma once

#include "ScriptedDialogs.h"

#include <QDir>
#include <QString>

// The messages of a save that failed in the store's folder.

// How the message of a failed save of folder's Quenor.ini begins; the reason follows.
inline QString NotSavedBeginning(const QString &folder)
{
    return QDir::toNativeSeparators(folder + QStringLiteral("/Quenor.ini")) +
           QStringLiteral(" could not be saved: ");
}

// Whether shown is the message that tells, once a run, that the history in
// folder could not be written.
inline bool IsHistoryNotWritten(const ScriptedDialogs::Shown &shown, const QString &folder)
{
    return shown.title == QStringLiteral("History") && shown.icon == Dialogs::Icon::Exclamation &&
           shown.text.startsWith(
               QDir::toNativeSeparators(folder + QStringLiteral("/Quenor.history")) +
               QStringLiteral(" could not be written: "));
}
