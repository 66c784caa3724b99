#pragma once

#include "store/ProgramStore.h"

#include <QWidget>

class Dialogs;
class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TransferFrame;
class VialStepEditor;

// The "Programs" tab of the main window: the current program, chosen in the
// transfer frame at the top, with its name, type, total time and vial list,
// the program and vial clipboard, and the vial step editor below. Every
// change goes to the store in memory only.
//
// Setting a control from code runs that control's handler at once, nested in
// the caller, where the window's design relies on it: the number box and the
// spin arrows keep each other in step, writing the name box stores the name,
// and selecting a vial line loads the vial editor. Text boxes, the spin
// arrows and the option buttons do this through their change signals, which
// fire only on a real change. The type list and the vial list are set from
// code with their signals blocked and their handler called explicitly, so
// that it runs exactly once where it is meant to.
class ProgramEditor : public QWidget
{
    Q_OBJECT

public:
    ProgramEditor(ProgramStore &store, Dialogs &dialogs, QWidget *parent = nullptr);
    ~ProgramEditor() override;

    // Places the controls; origin is where this page lies within the tabbed
    // panel, whose corner the positions are measured from.
    void placeControls(QPoint origin);

    // The lists the store load fills.
    void fillAgitationList();
    void fillReagentChoices();
    void fillTypeList();

    // The current program: the number box's text clamped to 1 to 99.
    int CurrentProgramNumber() const;

    // Shows the current program again: caption, name, total time, type, vial
    // lines, and vial 1 in the vial editor. (The number box's change handler,
    // txtReadProgram_Change, is this with the spin arrows kept in step.)
    void showCurrentProgram();

    // After the reagent names may have changed: rebuilds the reagent choices
    // and the vial lines and loads the selected vial again.
    void showReagentNamesAgain();

    // Locks or unlocks the program editor for a transfer. The paste button is
    // only unlocked once a program has been copied.
    void EnableEditing(bool enabled);
    // Enables or disables the two program transfer buttons, which follow the
    // connection to the instrument.
    void setTransferButtonsEnabled(bool enabled);

    // Writes program number p into the number box, which shows that program.
    void setProgramNumber(int p);
    // The progress bar and its percentage: done steps of total; nothing done
    // clears the percentage.
    void showProgress(int done, int total);

signals:
    void readProgramClicked();
    void sendProgramClicked();

private:
    QGroupBox *buildProgramFrame();
    void buildVialList();
    void connectHandlers();

    void renameProgram();
    void typeChosen();
    void vialLineChosen();
    void applyVialStep();
    void copyProgram();
    void pasteProgram();
    void deleteProgram();
    void copyVial();
    void pasteVial();
    void deleteVial();

    void AddVialLine(int p);
    int selectedVialLine() const;
    // Selects line (-1: none) of the vial list and runs its click step.
    void selectVialLine(int line);
    void showDuration(int p);
    bool confirm(const QString &title, const QByteArray &question);

    ProgramStore &m_store;
    Dialogs &m_dialogs;

    int m_copiedProgram = 0;
    int m_copiedVialProgram = 0;
    int m_copiedVial = 0;

    TransferFrame *m_transferFrame;
    QPushButton *m_readButton;
    QPushButton *m_sendButton;

    QGroupBox *m_programFrame;
    QLineEdit *m_nameBox;
    QComboBox *m_typeList;
    QLabel *m_durationLabel;
    QPushButton *m_copyButton;
    QPushButton *m_pasteButton;
    QPushButton *m_deleteButton;

    QListWidget *m_vialList;
    QAction *m_copyVialAction;
    QAction *m_pasteVialAction;
    QAction *m_deleteVialAction;

    VialStepEditor *m_stepEditor;
};
