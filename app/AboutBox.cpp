/*
 * Builds the about box's title and text from the version constants and shows them as an
 * information message.
 */
#include "app/AboutBox.h"

#include "app/AppVersion.h"
#include "ui/Dialogs.h"

QString AboutTitle()
{
    return QString::fromUtf8(AppVersion::ProductName);
}

QString AboutText()
{
    const QString crlf = QStringLiteral("\r\n");
    // Each version part goes through QString::number, so the three parts appear as plain decimals
    // joined by dots.
    return AboutTitle() + QStringLiteral(" Version ") + QString::number(AppVersion::Major) + u'.' +
           QString::number(AppVersion::Minor) + u'.' + QString::number(AppVersion::Revision) +
           crlf + QString::fromUtf8(AppVersion::LegalNotice) + crlf + crlf +
           QString::fromUtf8(AppVersion::Comment);
}

void ShowAbout(Dialogs &dialogs, QWidget *parent)
{
    dialogs.inform(parent, AboutTitle(), AboutText());
}
