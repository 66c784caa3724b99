#pragma once

#include <QDialog>

class QPlainTextEdit;

// The "System Requirements" window of the Help menu: a fixed-size box that
// lists what a PC needs to run Quenor. A new window is made for every opening,
// so its text is built anew each time.
class FrmRequirements : public QDialog
{
    Q_OBJECT

public:
    explicit FrmRequirements(QWidget *parent = nullptr);

private:
    QPlainTextEdit *m_text;
};

// The fourteen lines of the window, joined by line breaks, the last without one.
QString RequirementsText();

// Opens the window modally and returns once it is closed.
void ShowRequirements(QWidget *parent);
