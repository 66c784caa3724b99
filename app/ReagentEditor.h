#pragma once

#include "store/ProgramStore.h"

#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TransferFrame;

// The "Reagents" tab of the main window: the list of the 200 reagent names,
// the reagent shown in the name box with "Send reagent", and the transfer
// frame whose number chooses the reagent a single read fetches.
class ReagentEditor : public QWidget
{
    Q_OBJECT

public:
    explicit ReagentEditor(ProgramStore &store, QWidget *parent = nullptr);

    // Places the controls; origin as for the "Programs" tab.
    void placeControls(QPoint origin);

    // Fills the list with the 200 reagent lines.
    void fillReagentList();
    // Fills the list again from the store, the same line selected and shown.
    void showReagentNames();
    // Selects a line of the list and shows its reagent in the name box.
    void selectReagentLine(int line);

    // Locks or unlocks the three reagent transfer buttons.
    void EnableEditing(bool enabled);
    // Enables or disables the three reagent transfer buttons, which follow
    // the connection to the instrument. Paste and Delete of the list's menu
    // send a name, so they follow "Send reagent".
    void setTransferButtonsEnabled(bool enabled);

    // The reagent number box's text clamped to 1 to 200, written back into
    // the box.
    int takeReagentNumber();
    // The reagent of the selected list line.
    int selectedReagent() const;
    // The text of the name box, as the store holds names.
    QByteArray nameText() const;

    // Whether "Read ALL from Quenor" reads: its caption is then "Stop", and
    // it stays enabled while the rest is locked.
    bool isReadingAll() const;
    void setReadingAll(bool reading);

    // Puts the line of reagent n in place of the old one and selects it,
    // which shows the name in the name box.
    void showReagentLine(int n);
    // The progress of a read of all names: reagent n done; 0 resets.
    void showProgress(int n);

signals:
    void readReagentClicked();
    void readAllClicked();
    // "Send reagent" clicked, or Paste or Delete chosen from the list's menu
    // (which first put the name to send into the name box).
    void sendClicked();

private:
    void reagentLineChosen();
    void copyReagent();
    void pasteReagent();
    void deleteReagent();
    void updateLineMenu();

    ProgramStore &m_store;
    int m_copiedReagent = 0;
    bool m_sendEnabled = false; // "Send reagent" is enabled; the window may not be

    TransferFrame *m_transferFrame;
    QPushButton *m_readButton;
    QPushButton *m_readAllButton;
    QListWidget *m_reagentList;
    QWidget *m_nameRow; // the bottom row: caption, name box and send button
    QLabel *m_nameCaption;
    QLineEdit *m_nameBox;
    QPushButton *m_sendButton;
    QAction *m_copyAction;
    QAction *m_pasteAction;
    QAction *m_deleteAction;
};
