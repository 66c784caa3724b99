/*
 * Builds the main window and routes every user command to the transfer, file, print and compare
 * objects it creates. Each instrument transfer runs synchronously inside runTransfer. runTransfer
 * sets m_transferRunning, locks either the editing controls or the whole window, and afterwards
 * unlocks, reports any history write failure and updates the connection state. closeEvent relies
 * on m_transferRunning: a close during a transfer only asks the transfer to stop and sets
 * m_closeAfterTransfer, so runTransfer calls close() again when the transfer returns. m_unloaded
 * then makes any later close pass straight through. The window's position is stored in twips as
 * text by savePosition and read back by SettingPixels.
 */
#include "app/FrmMain.h"

#include "app/AboutBox.h"
#include "app/CompareCommands.h"
#include "app/EditorTexts.h"
#include "app/FrmRequirements.h"
#include "app/KeepOnScreen.h"
#include "app/ProgramEditor.h"
#include "app/ReagentEditor.h"
#include "app/TabPanel.h"
#include "device/DeviceSearch.h"
#include "device/InstrumentTransfer.h"
#include "device/ProgramTransfer.h"
#include "device/ReagentTransfer.h"
#include "device/SerialLink.h"
#include "device/ServiceConsole.h"
#include "device/SettingsDialog.h"
#include "files/ProgramFileCommands.h"
#include "history/HistoryContent.h"
#include "history/HistoryLog.h"
#include "print/PrintCommands.h"
#include "store/StoreFile.h"
#include "ui/AppFonts.h"
#include "ui/AppSettings.h"
#include "ui/Dialogs.h"
#include "ui/Twips.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

#include <cmath>

namespace {

// Sets the object name from name. The default empty key sequence leaves the item without a
// shortcut.
QAction *AddItem(QMenu *menu, const char *name, const QString &text,
                 const QKeySequence &shortcut = {})
{
    QAction *action = menu->addAction(text);
    action->setObjectName(QLatin1StringView(name));
    action->setShortcut(shortcut);
    return action;
}

void AddSeparator(QMenu *menu, const char *name)
{
    menu->addSeparator()->setObjectName(QLatin1StringView(name));
}

// A position setting in twips as pixels; fallback when it is missing or not a number.
int SettingPixels(const QSettings &settings, QAnyStringView key, int fallback)
{
    bool ok = false;
    // Reads the value as text because savePosition stores it as text. A missing key gives an empty
    // string that fails to parse, and a text that parses to infinity or NaN is rejected next.
    const double twips = settings.value(key).toString().toDouble(&ok);
    if (!ok || !std::isfinite(twips))
        return fallback;
    // Far outside any screen, yet safe to turn into an int; KeepOnScreen does the rest.
    return int(std::lround(qBound(-1e8, twips / TwipsPerPixel, 1e8)));
}

} // namespace

// m_history is declared before m_programFiles and m_printing, so it already exists when they take
// *m_history here. m_link is parented to the window.
FrmMain::FrmMain(ProgramStore &store, Dialogs &dialogs, int replyPeriodMs, QWidget *parent)
    : QMainWindow(parent)
    , m_store(store)
    , m_dialogs(dialogs)
    , m_link(new SerialLink(replyPeriodMs, this))
    , m_history(std::make_unique<HistoryLog>(store))
    , m_programFiles(std::make_unique<ProgramFileCommands>(store, dialogs, *this, *m_history, this))
    , m_printing(std::make_unique<PrintCommands>(store, dialogs, *this, *m_history, this))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Quenor"));
    // Omits the maximise button, since the constructor ends by fixing the window's size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(SansFont(8.25));
    buildMenus();

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    m_tabs = new TabPanel(central);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    const QRect panel = TwipsRect(60, 60, 5895, 6315);
    m_tabs->setGeometry(panel);
    m_programs = new ProgramEditor(store, dialogs);
    m_reagents = new ReagentEditor(store);
    m_tabs->addTab(m_programs, QStringLiteral("Programs"));
    m_tabs->addTab(m_reagents, QStringLiteral("Reagents"));
    m_tabs->setCurrentIndex(0);
    // Both editors place their controls relative to the panel's page origin, which is taken only
    // after both tabs are added.
    const QPoint origin = m_tabs->pageOrigin();
    m_programs->placeControls(origin);
    m_reagents->placeControls(origin);
    connect(m_tabs, &TabPanel::tabClicked, this, &FrmMain::tabClicked);
    m_programTransfer =
        std::make_unique<ProgramTransfer>(*m_link, store, *this, dialogs, *m_history);
    m_reagentTransfer =
        std::make_unique<ReagentTransfer>(*m_link, store, *this, dialogs, *m_history);
    m_instrumentTransfer =
        std::make_unique<InstrumentTransfer>(*m_link, store, *this, dialogs, *m_history);
    // The send callback captures the two lists by reference. This is only valid because sendItems
    // runs to its end inside runTransfer before the callback returns.
    m_compare = std::make_unique<CompareCommands>(
        store, *m_instrumentTransfer, *m_history, dialogs, *this, *this, *m_printing, this,
        [this] { return canSendChanged(); },
        [this](const QList<int> &reagents, const QList<int> &programs) {
            runTransfer(Lock::Editing, [&] {
                m_instrumentTransfer->sendItems(reagents, programs, "Send to Quenor");
            });
        });
    // Set after m_compare exists, because the check calls into it before programs on the
    // instrument are overwritten.
    m_instrumentTransfer->setOverwriteCheck(
        [this](const QList<int> &programs, const QString &title) {
            return m_compare->mayOverwrite(programs, title);
        });
    connect(m_programs, &ProgramEditor::readProgramClicked, this, &FrmMain::readProgram);
    connect(m_programs, &ProgramEditor::sendProgramClicked, this, &FrmMain::sendProgram);
    connect(m_reagents, &ReagentEditor::readReagentClicked, this, &FrmMain::readReagent);
    connect(m_reagents, &ReagentEditor::readAllClicked, this, &FrmMain::readAllReagents);
    connect(m_reagents, &ReagentEditor::sendClicked, this, &FrmMain::sendReagent);
    // Parented to the window, which therefore owns the console.
    new ServiceConsole(*m_tabs, *m_link, m_dialogs, this);
    setCentralWidget(central);

    // The panel with the same margin all round; the window keeps its size.
    const QSize client(panel.width() + 2 * panel.left(), panel.height() + 2 * panel.top());
    // Adds the menu bar's height to the client area; the panel's left and top margin is repeated
    // on the right and bottom. For example, a panel at 4,4 with a width of 393 gives a client
    // width of 393 + 8 = 401.
    setFixedSize(client.width(), client.height() + menuBar()->sizeHint().height());
}

FrmMain::~FrmMain() = default;

// Every file, print and compare entry that can write history is followed by reportHistoryFailure.
// The four instrument entries start disabled until showConnected enables them.
void FrmMain::buildMenus()
{
    m_fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    m_fileMenu->setObjectName(QStringLiteral("mnFile"));
    QAction *mnImport = AddItem(m_fileMenu, "mnImport", QStringLiteral("&Import Program..."));
    connect(mnImport, &QAction::triggered, this, [this] {
        m_programFiles->importProgram();
        reportHistoryFailure();
    });
    QAction *mnExport = AddItem(m_fileMenu, "mnExport", QStringLiteral("Export &Program..."));
    connect(mnExport, &QAction::triggered, this, [this] {
        m_programFiles->exportProgram();
        reportHistoryFailure();
    });
    AddSeparator(m_fileMenu, "mnSep2");
    QAction *mnPrint = AddItem(m_fileMenu, "mnPrint", QStringLiteral("P&rint..."),
                               QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(mnPrint, &QAction::triggered, this, [this] {
        m_printing->print();
        reportHistoryFailure();
    });
    QAction *mnPrintPreview =
        AddItem(m_fileMenu, "mnPrintPreview", QStringLiteral("Print Pre&view..."));
    connect(mnPrintPreview, &QAction::triggered, this, [this] {
        m_printing->printPreview();
        reportHistoryFailure();
    });
    AddSeparator(m_fileMenu, "mnSep3");
    m_readAllAction = AddItem(m_fileMenu, "mnReadAll", QStringLiteral("Read All from Quenor..."));
    connect(m_readAllAction, &QAction::triggered, this, &FrmMain::readAll);
    m_sendAllAction = AddItem(m_fileMenu, "mnSendAll", QStringLiteral("Send All to Quenor..."));
    connect(m_sendAllAction, &QAction::triggered, this, &FrmMain::sendAll);
    // Enabled by the device search once the instrument answers.
    m_readAllAction->setEnabled(false);
    m_sendChangedAction =
        AddItem(m_fileMenu, "mnSendChanged", QStringLiteral("Send Changed to Quenor..."));
    connect(m_sendChangedAction, &QAction::triggered, this, &FrmMain::sendChanged);
    AddSeparator(m_fileMenu, "mnSep6");
    m_compareAction = AddItem(m_fileMenu, "mnCompare", QStringLiteral("Compare with Quenor..."));
    connect(m_compareAction, &QAction::triggered, this, &FrmMain::compareWithQuenor);
    QAction *mnCompareFile =
        AddItem(m_fileMenu, "mnCompareFile", QStringLiteral("Compare with File..."));
    connect(mnCompareFile, &QAction::triggered, this, &FrmMain::compareWithFile);
    m_sendAllAction->setEnabled(false);
    m_sendChangedAction->setEnabled(false);
    m_compareAction->setEnabled(false);
    AddSeparator(m_fileMenu, "mnSep5");
    QAction *mnSettings = AddItem(m_fileMenu, "mnSettings", QStringLiteral("&Settings..."));
    connect(mnSettings, &QAction::triggered, this, &FrmMain::openSettings);
    AddSeparator(m_fileMenu, "mnSep");
    QAction *mnExit = AddItem(m_fileMenu, "mnExit", QStringLiteral("&Exit"));
    connect(mnExit, &QAction::triggered, this, &QWidget::close);

    m_helpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    m_helpMenu->setObjectName(QStringLiteral("mnHelp"));
    QAction *mnRequirements =
        AddItem(m_helpMenu, "mnRequirements", QStringLiteral("System Requirements..."));
    connect(mnRequirements, &QAction::triggered, this, [this] { ShowRequirements(this); });
    AddSeparator(m_helpMenu, "mnSep4");
    QAction *mnAbout = AddItem(m_helpMenu, "mnAbout", QStringLiteral("&About..."));
    connect(mnAbout, &QAction::triggered, this, [this] { ShowAbout(m_dialogs, this); });
}

// The steps run in this order: place the window, set the line settings, start the device search,
// then load the store. The agitation list is filled before the reagents load, and the reagent list
// and choices only after they have loaded. Each stage callback, plus the two outer calls, advances
// progressStep once.
void FrmMain::load(const QString &appFolder, const std::function<void()> &progressStep)
{
    const auto step = [&progressStep] {
        if (progressStep)
            progressStep();
    };
    // Placed before the native window exists, the position is the frame's,
    // title bar included, as savePosition saves it: a start and an exit
    // without a move leave it unchanged. The centring and KeepOnScreen need the
    // frame's size too, which is known only later: placed again then.
    placeWindow();
    // Places the window a second time once the frame exists, when the frame's real size is known
    // for centring and KeepOnScreen.
    WhenFramed(*this, [this] { placeWindow(); });
    m_link->applyLineSettings();
    ConnectDevice(*m_link, *this);
    step();

    ::LoadStore(m_store, appFolder, [&](LoadStage stage) {
        switch (stage) {
        case LoadStage::ReagentsNext:
            m_programs->fillAgitationList();
            break;
        case LoadStage::ReagentsLoaded:
            m_reagents->fillReagentList();
            m_programs->fillReagentChoices();
            m_reagents->selectReagentLine(0);
            break;
        case LoadStage::ProgramsLoaded:
            break;
        }
        step();
    });
    m_programs->fillTypeList();
    m_programs->showCurrentProgram();
    step();
}

void FrmMain::placeWindow()
{
    restorePosition();
    KeepOnScreen(*this);
}

void FrmMain::restorePosition()
{
    const QSettings settings = AppSettings::Open();
    // With no primary screen, centring works against an empty rect.
    const QRect screen =
        QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect();
    const QPoint centred = CentredOnScreen(frameGeometry().size(), screen);
    // Applies top and left in two moves, each falling back to the centred coordinate when its own
    // setting is missing.
    move(x(), SettingPixels(settings, AppSettings::MainTop, centred.y()));
    move(SettingPixels(settings, AppSettings::MainLeft, centred.x()), y());
}

void FrmMain::savePosition()
{
    // x() and y() are the frame's corner, as restorePosition places it.
    QSettings settings = AppSettings::Open();
    // Stored as text in twips, the form SettingPixels reads back.
    settings.setValue(AppSettings::MainTop, QString::number(y() * TwipsPerPixel));
    settings.setValue(AppSettings::MainLeft, QString::number(x() * TwipsPerPixel));
}

int FrmMain::CurrentProgramNumber() const
{
    return m_programs->CurrentProgramNumber();
}

void FrmMain::showCurrentProgram()
{
    m_programs->showCurrentProgram();
}

// Disables the File and Help menus as a whole too, so no menu command starts during a transfer.
void FrmMain::EnableEditing(bool enabled)
{
    m_reagents->EnableEditing(enabled);
    m_fileMenu->menuAction()->setEnabled(enabled);
    m_helpMenu->menuAction()->setEnabled(enabled);
    m_programs->EnableEditing(enabled);
}

void FrmMain::showConnected(int port)
{
    setWindowTitle(connectedCaption(port));
    setTransferButtonsEnabled(true);
}

void FrmMain::showNotConnected()
{
    setWindowTitle(notConnectedCaption());
    setTransferButtonsEnabled(false);
}

void FrmMain::setTransferButtonsEnabled(bool enabled)
{
    m_readAllAction->setEnabled(enabled);
    m_sendAllAction->setEnabled(enabled);
    m_sendChangedAction->setEnabled(enabled);
    m_compareAction->setEnabled(enabled);
    // The same flag drives the four menu entries and both editors' transfer buttons.
    m_programs->setTransferButtonsEnabled(enabled);
    m_reagents->setTransferButtonsEnabled(enabled);
}

void FrmMain::openSettings()
{
    // Modal dialog on the stack; it works on the link directly.
    SettingsDialog frmSettings(*m_link, *this, m_dialogs, this);
    frmSettings.exec();
}

void FrmMain::tabClicked(int previousTab)
{
    // Names changed on the "Reagents" tab reach the vial lines and choices.
    if (previousTab == 1)
        m_programs->showReagentNamesAgain();
}

void FrmMain::showProgramProgress(int done, int total)
{
    m_programs->showProgress(done, total);
}

void FrmMain::showReagentLine(int n)
{
    m_reagents->showReagentLine(n);
}

void FrmMain::showReagentNames()
{
    m_reagents->showReagentNames();
    m_programs->showReagentNamesAgain();
}

void FrmMain::showReagentProgress(int n)
{
    m_reagents->showProgress(n);
}

void FrmMain::showReadError()
{
    setWindowTitle(QStringLiteral("ERROR!"));
}

void FrmMain::runTransfer(Lock lock, const std::function<void()> &transfer)
{
    // While this flag is set, closeEvent defers closing and canSendChanged refuses.
    m_transferRunning = true;
    if (lock == Lock::Editing)
        EnableEditing(false);
    else
        setWholeWindowEnabled(false);
    transfer();
    if (lock == Lock::Editing)
        EnableEditing(true);
    else
        setWholeWindowEnabled(true);
    m_transferRunning = false;
    reportHistoryFailure();
    // A port that went away under the transfer (a pulled cable) leaves the
    // window not connected, until a device search finds the instrument again.
    if (!m_link->isOpen())
        showNotConnected();
    // Closes the window only after the lock is lifted and the flag cleared, so closeEvent goes on
    // to its unsent-changes question.
    if (m_closeAfterTransfer) {
        m_closeAfterTransfer = false;
        close();
    }
}

void FrmMain::readProgram()
{
    runTransfer(Lock::Editing, [this] {
        // Takes the number once, so the editor and the read use the same program.
        const int p = CurrentProgramNumber();
        m_programs->setProgramNumber(p);
        m_programTransfer->ReadProgram(p);
    });
}

void FrmMain::sendProgram()
{
    runTransfer(Lock::Editing, [this] {
        // Asks inside the lock, so nothing else can start while the question is open; a No sends
        // nothing.
        if (m_dialogs.ask(this, QString::fromLatin1(TransferMessages::SendProgramTitle),
                          TransferMessages::SendProgramQuestion(CurrentProgramNumber()),
                          Dialogs::Icon::None))
            m_programTransfer->SendProgram(CurrentProgramNumber());
    });
}

void FrmMain::readReagent()
{
    runTransfer(Lock::Editing,
                [this] { m_reagentTransfer->ReadReagent(m_reagents->takeReagentNumber()); });
}

void FrmMain::readAllReagents()
{
    // The same button stops a running read of all names. The click arrives while runTransfer is
    // still inside readAllReagents, so it only signals the stop and returns.
    if (m_reagents->isReadingAll()) {
        m_reagentTransfer->StopReadAll();
        return;
    }
    runTransfer(Lock::Editing, [this] {
        m_reagents->setReadingAll(true); // "Stop" stays clickable
        m_reagentTransfer->readAllReagents();
        m_reagents->setReadingAll(false);
        // Resets the reagent progress display to 0 once reading has ended or stopped.
        m_reagents->showProgress(0);
    });
}

void FrmMain::sendReagent()
{
    runTransfer(Lock::WholeWindow, [this] {
        const int n = m_reagents->selectedReagent();
        // Only the EmptyVialReagent number needs confirmation; any other number counts as
        // confirmed.
        const bool confirmed =
            n != EmptyVialReagent ||
            m_dialogs.ask(this, QStringLiteral("Are you sure?"),
                          QStringLiteral("Are you sure that you want to rename this reagent? "
                                         "It is used by the Quenor to designate an empty vial."));
        // A number below 1 sends nothing. The name is fitted by FitName before it is stored, so
        // the store and the instrument get the same form.
        if (n >= 1 && confirmed) {
            m_store.Reagents[n] = FitName(m_reagents->nameText(), false);
            m_reagentTransfer->SendReagent(n);
        }
    });
}

void FrmMain::readAll()
{
    runTransfer(Lock::Editing, [this] { m_instrumentTransfer->readAll(); });
}

void FrmMain::sendAll()
{
    runTransfer(Lock::Editing, [this] { m_instrumentTransfer->sendAll(); });
}

void FrmMain::restoreProgram(int p, const ProgramRecord &program)
{
    m_store.Programs[p] = program;
    m_history->record(ProgramHistoryRecord(HistoryOperation::Restore, p, program));
    reportHistoryFailure();
    // If p is not the program being edited, the editor moves to p instead of redrawing the current
    // program.
    if (CurrentProgramNumber() == p)
        showCurrentProgram();
    else
        m_programs->setProgramNumber(p);
}

void FrmMain::restoreName(int n, const QByteArray &name)
{
    m_store.Reagents[n] = FitName(name, false);
    // Records the fitted name as stored, not the name that was passed in.
    m_history->record(NameHistoryRecord(HistoryOperation::Restore, n, m_store.Reagents[n]));
    reportHistoryFailure();
    showReagentNames();
}

bool FrmMain::canSendChanged() const
{
    // Used to gate sendChanged, which the History window can also call.
    return m_link->isOpen() && !m_transferRunning;
}

void FrmMain::sendChanged()
{
    // Refused while the port is closed or another transfer runs.
    if (!canSendChanged())
        return;
    runTransfer(Lock::Editing, [this] { m_instrumentTransfer->sendChanged(); });
}

void FrmMain::compareWithQuenor()
{
    runTransfer(Lock::Editing, [this] { m_compare->compareWithQuenor(); });
}

void FrmMain::compareWithFile()
{
    // Works only with the store and a file, so it runs without runTransfer's lock.
    m_compare->compareWithFile();
    reportHistoryFailure();
}

void FrmMain::reportHistoryFailure()
{
    // Returns a value only when there is a failure that has not been reported yet.
    const std::optional<HistoryLog::Failure> failure = m_history->takeFailureToReport();
    if (!failure)
        return;
    m_dialogs.warn(this, QStringLiteral("History"),
                   QDir::toNativeSeparators(failure->path) +
                       QStringLiteral(" could not be written: ") + failure->reason +
                       QStringLiteral(".\r\n\r\nQuenor goes on, but what it moves is "
                                      "missing from the history until the file can be "
                                      "written again."));
}

void FrmMain::setWholeWindowEnabled(bool enabled)
{
    // The window itself stays enabled, so that the messages it owns can be answered.
    menuBar()->setEnabled(enabled);
    centralWidget()->setEnabled(enabled);
}

bool FrmMain::mayDiscardEdits()
{
    // Collects the programs and reagent names not yet sent; an empty text means nothing would be
    // lost.
    const QString unsent =
        TransferMessages::UnsentChanges(ChangedPrograms(m_store), ChangedReagents(m_store));
    if (unsent.isEmpty())
        return true;
    const QString text = QStringLiteral("The changes to ") + unsent +
                         QStringLiteral(" have not been sent to the Quenor."
                                        "\r\n\r\nExit and lose them?");
    return m_dialogs.ask(this, QStringLiteral("Exit"), text);
}

void FrmMain::closeEvent(QCloseEvent *event)
{
    // After a completed unload, any further close is accepted without questions.
    if (m_unloaded) {
        event->accept();
        return;
    }
    // A transfer ends its current program or name first; reading all names or the
    // whole instrument stops there.
    if (m_transferRunning) {
        event->ignore();
        m_closeAfterTransfer = true;
        // Both stops only signal the transfer. The actual close comes from runTransfer once the
        // transfer returns.
        m_reagentTransfer->StopReadAll();
        m_instrumentTransfer->cancel();
        return;
    }
    // A No keeps the window open with m_unloaded still false, so a later close asks again.
    if (!mayDiscardEdits()) {
        event->ignore();
        return;
    }
    event->accept();
    m_unloaded = true;
    // A minimised window keeps the position saved before.
    if (!isMinimized())
        savePosition();
    // Closes the port before emitting ended, so the link is released by the time the program ends.
    m_link->ClosePort();
    emit ended();
}
