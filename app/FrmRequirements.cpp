/*
 * Builds and shows a modal dialog that holds a fixed list of requirement lines in a plain-text
 * box. RequirementsText joins the lines into one text. The constructor sizes the dialog and the
 * box from twip rectangles, fills the box and puts its cursor at the start. ShowRequirements makes
 * a new dialog on the stack for each call, so every opening builds and fills a fresh box.
 */
#include "app/FrmRequirements.h"

#include "app/KeepOnScreen.h"
#include "ui/AppFonts.h"
#include "ui/Twips.h"

#include <QPlainTextEdit>
#include <QStringList>

QString RequirementsText()
{
    const QStringList lines = {
        QStringLiteral("Minimum Requirements:"),
        QStringLiteral(" - Intel 80486 CPU"),
        QStringLiteral(" - 16 MB RAM"),
        QStringLiteral(" - 4 MB free HD Space"),
        QString(),
        QStringLiteral("Recommended:"),
        QStringLiteral(" - 133 MHz CPU or faster"),
        QStringLiteral(" - 32 MB RAM"),
        QString(),
        QStringLiteral("Supported Operating Systems:"),
        QStringLiteral(" - Windows 95, Windows 98, Windows 98 SE, Windows ME"),
        QStringLiteral(" - Windows NT 4.0 (SP 6 or higher), Windows 2000, Windows XP"),
        QString(),
        QStringLiteral("Serial Port (COM) is required for connection."),
    };
    // Join puts a break only between entries, so each empty QString becomes a blank separator line
    // and the text has no trailing break.
    return lines.join(u'\n');
}

FrmRequirements::FrmRequirements(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_text(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("frmRequirements"));
    setWindowTitle(QStringLiteral("System Requirements"));
    setFixedSize(TwipsRect(0, 0, 6420, 4140).size());

    m_text->setObjectName(QStringLiteral("txt"));
    m_text->setAccessibleName(QStringLiteral("System Requirements"));
    m_text->setFont(ArialFont(9.75));
    m_text->setGeometry(TwipsRect(120, 120, 6135, 3855));
    // The box starts empty with every new window; the load appends the list.
    m_text->appendPlainText(RequirementsText());
    // Appending leaves the cursor after the last line; moving it to the start puts the view at the
    // top of the list.
    m_text->moveCursor(QTextCursor::Start);

    CentreOnScreen(*this);
}

void ShowRequirements(QWidget *parent)
{
    FrmRequirements frm(parent);
    frm.exec();
}
