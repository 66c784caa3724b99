/*
 * Declares the Dialogs the running program shows; each override opens a modal Qt dialog and
 * returns only once the user closes it.
 */
#pragma once

#include "ui/Dialogs.h"

// The dialogs the user sees: QMessageBox, QInputDialog, QFileDialog, QPrintDialog,
// QPrintPreviewDialog.
class QtDialogs final : public Dialogs
{
public:
    // Text is shown as plain text, never markup; closing without Yes, No or Cancel (Esc, the close
    // box) answers No for YesNo, Cancel for YesNoCancel, else Ok.
    Answer message(QWidget *parent, const QString &title, const QString &text, Icon icon,
                   Buttons buttons) override;
    QString input(QWidget *parent, const QString &title, const QString &prompt,
                  const QString &defaultText) override;
    QString openFileName(QWidget *parent, const QString &title, const QString &start,
                         const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &title, const QString &start,
                         const QString &filter) override;
    bool printerSetup(QWidget *parent, QPrinter &printer) override;
    // paint runs each time the preview asks for its pages.
    void printPreview(QWidget *parent, QPrinter &printer,
                      const std::function<void(QPrinter &)> &paint) override;
};
