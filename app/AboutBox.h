#pragma once

#include <QString>

class Dialogs;
class QWidget;

// The about box of the Help menu: the product name, the version, the legal
// notice and the comment of the program's version information.

// "Quenor Utility", the product name.
QString AboutTitle();
// "Quenor Utility Version 2.0.2", CR LF, the legal notice, two CR LF, the comment.
QString AboutText();
// The message box with the information icon and an OK button.
void ShowAbout(Dialogs &dialogs, QWidget *parent);
