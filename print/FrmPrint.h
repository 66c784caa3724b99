#pragma once

#include "print/Report.h"

#include <QDialog>
#include <QImage>

#include <array>
#include <functional>

class Dialogs;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QRadioButton;

// The print dialog: what goes on paper (one program, a run of programs or the
// reagent list) and what decorates every page (a logo, the date, the time and
// a free text). The logo file and the free text are remembered in the user's
// settings. OK hands the choice to the print job; the dialog stays loaded,
// hidden, when the job fails, and is shown again as it was left.
class FrmPrint : public QDialog
{
    Q_OBJECT

public:
    // Runs the job of the OK button; false when it failed.
    using PrintJob = std::function<bool(const ReportOptions &)>;
    // The dialog's result after OK when the job failed: the dialog is kept,
    // hidden, and shown again as it was left. Accepted after a job that
    // succeeded, Rejected after Cancel.
    static constexpr int PrintFailed = 2;

    // Loads the dialog: the remembered logo and comment, both program boxes
    // showing currentProgram. printer is the one Print Setup sets up.
    FrmPrint(Dialogs &dialogs, QPrinter &printer, int currentProgram, PrintJob job);
    ~FrmPrint() override;

    // What the dialog's controls choose for the report.
    ReportOptions options() const;
    // The picture file the preview holds; empty when no logo is loaded.
    QString logoFile() const { return m_logoFile; }

    // The open-logo file dialog's filter.
    static QString LogoFilter();

private:
    void buildControls();
    void Form_Load(int currentProgram);
    void chk_Click(int index);
    void opt_Click(int index);
    void cmdOpenPic_Click();
    void cmdSetup_Click();
    void cmdPrint_Click();
    // Shows image in the preview (a null image empties it).
    void setLogoPicture(const QImage &image);
    // Resizes the preview to its picture's proportions; false without a picture.
    bool FitLogoPreview();

    Dialogs &m_dialogs;
    QPrinter &m_printer;
    PrintJob m_job;
    QString m_logoFile;
    QImage m_logo; // the picture the preview holds

    QGroupBox *m_printWhat;
    std::array<QCheckBox *, 3> chk;    // Logo, Current Date, Current Time
    std::array<QRadioButton *, 2> opt; // Reagent List, Program(s):
    std::array<QLineEdit *, 2> txtProgramID;
    QLabel *m_toLabel;
    QLabel *m_commentLabel;
    QPlainTextEdit *txtComment;
    QGroupBox *m_logoFrame;
    QLabel *LogoPicture;
    QPushButton *cmdPrint;
    QPushButton *cmdCancel;
    QPushButton *cmdSetup;
    QPushButton *cmdOpenPic;
};
