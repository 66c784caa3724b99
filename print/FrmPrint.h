#pragma once

#include "print/Report.h"

#include <QDialog>
#include <QImage>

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
    static QString logoFilter();

private:
    void buildControls();
    void load(int currentProgram);
    // The Logo check box ticked or cleared.
    void logoChosen();
    // "Program(s):" chosen (programs), or "Reagent List".
    void programsChosen(bool programs);
    void openLogo();
    void setUpPrinter();
    // OK: the job runs with the dialog hidden.
    void print();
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
    QCheckBox *m_logoBox;
    QCheckBox *m_dateBox;
    QCheckBox *m_timeBox;
    QRadioButton *m_programsOption;
    QLineEdit *m_firstProgramBox;
    QLineEdit *m_lastProgramBox;
    QRadioButton *m_reagentListOption;
    QLabel *m_toLabel;
    QLabel *m_commentLabel;
    QPlainTextEdit *m_commentBox;
    QGroupBox *m_logoFrame;
    QLabel *m_logoPreview;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
    QPushButton *m_setupButton;
    QPushButton *m_openLogoButton;
};
