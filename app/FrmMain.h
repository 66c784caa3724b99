#pragma once

#include "app/HistoryActions.h"
#include "device/ConnectionView.h"
#include "device/TransferView.h"
#include "store/ProgramStore.h"
#include "ui/CurrentProgramView.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class CompareCommands;
class Dialogs;
class HistoryWindow;
class HistoryLog;
class InstrumentTransfer;
class PrintCommands;
class ProgramEditor;
class ProgramFileCommands;
class ProgramTransfer;
class QAction;
class QMenu;
class ReagentEditor;
class ReagentTransfer;
class SerialLink;
class TabPanel;

// The main window: menu bar, the tabbed panel with the "Programs" and
// "Reagents" tabs, the load that fills it from the store file, and the
// shutdown. It owns the serial link to the instrument, shows its connection
// state, and runs the transfers of programs and reagent names, the program
// files and the printing. The store itself belongs to the caller and
// outlives the window.
class FrmMain : public QMainWindow,
                public ConnectionView,
                public TransferView,
                public CurrentProgramView,
                public HistoryActions
{
    Q_OBJECT

public:
    // replyPeriodMs: how long the serial link waits for a reply before it
    // sends the request again.
    FrmMain(ProgramStore &store, Dialogs &dialogs, int replyPeriodMs, QWidget *parent = nullptr);
    ~FrmMain() override;

    // The window's load, run once before it is first shown: position from the
    // user's settings kept on the screen, the serial settings, the device
    // search, and the store loaded from Quenor.ini in appFolder, filling the
    // lists and showing program 1 and reagent 1. progressStep is called five
    // times along the way.
    void load(const QString &appFolder, const std::function<void()> &progressStep = {});

    // The current program: the program number box's text clamped to 1 to 99.
    int CurrentProgramNumber() const override;
    // Shows the current program again after its record changed.
    void showCurrentProgram() override;
    // Locks the editor and the transfer buttons while a transfer runs.
    void EnableEditing(bool enabled);

    // The caption and the five transfer buttons follow the device search.
    void showConnected(int port) override;
    void showNotConnected() override;

    SerialLink &link() { return *m_link; }
    PrintCommands &printing() { return *m_printing; }

    // The comparisons with the instrument and with files.
    CompareCommands &comparing() { return *m_compare; }
    // The History window, once it was opened.
    HistoryWindow *historyWindow() const { return m_historyWindow.get(); }
    // What the History window asks.
    void restoreProgram(int p, const ProgramRecord &program) override;
    void restoreName(int n, const QByteArray &name) override;
    bool canSendChanged() const override;
    void sendChanged() override;

    // What the transfers show.
    QWidget *transferWindow() override { return this; }
    void showProgramProgress(int done, int total) override;
    void showReagentLine(int n) override;
    void showReagentNames() override;
    void showReagentProgress(int n) override;
    void showReadError() override;

signals:
    // The window has unloaded: the program ends.
    void ended();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    // The saved position, or the centred default, kept on the screen.
    void placeWindow();
    void restorePosition();
    void savePosition();
    void LoadStore(const std::function<void()> &progressStep);
    void tabClicked(int previousTab);
    void openSettings();
    void setTransferButtonsEnabled(bool enabled);

    void readProgram();
    void sendProgram();
    void readReagent();
    void readAllReagents();
    void sendReagent();
    void readAll();
    void sendAll();
    void compareWithQuenor();
    void compareWithFile();
    void openHistory();
    void openRecords();
    // Tells the user, once a run, that the history could not be written.
    void reportHistoryFailure();
    // Everything in the window but its frame: the menus and both tabs.
    void setWholeWindowEnabled(bool enabled);
    // What a transfer locks while it runs: the editor and the transfer
    // buttons (EnableEditing), or everything in the window but its frame.
    enum class Lock { Editing, WholeWindow };
    // Runs a transfer with the window locked; a close asked for meanwhile
    // waits until it has ended.
    void runTransfer(Lock lock, const std::function<void()> &transfer);
    // At exit: whether edits that would be lost may go.
    bool mayDiscardEdits();

    ProgramStore &m_store;
    Dialogs &m_dialogs;
    bool m_unloaded = false;
    SerialLink *m_link;
    std::unique_ptr<HistoryLog> m_history;
    std::unique_ptr<ProgramTransfer> m_programTransfer;
    std::unique_ptr<ReagentTransfer> m_reagentTransfer;
    std::unique_ptr<InstrumentTransfer> m_instrumentTransfer;
    bool m_transferRunning = false;
    bool m_closeAfterTransfer = false;

    std::unique_ptr<ProgramFileCommands> m_programFiles;
    std::unique_ptr<PrintCommands> m_printing;
    std::unique_ptr<CompareCommands> m_compare;
    std::unique_ptr<HistoryWindow> m_historyWindow;

    TabPanel *m_tabs;
    ProgramEditor *m_programs;
    ReagentEditor *m_reagents;

    QMenu *m_fileMenu;
    QMenu *m_helpMenu;
    QAction *m_readAllAction;
    QAction *m_sendAllAction;
    QAction *m_sendChangedAction;
    QAction *m_compareAction;
};
