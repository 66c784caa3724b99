#include "app/FrmMain.h"

#include "app/AboutBox.h"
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
#include "print/PrintCommands.h"
#include "store/StoreFile.h"
#include "ui/AppFonts.h"
#include "ui/AppSettings.h"
#include "ui/Dialogs.h"
#include "ui/Twips.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

#include <cmath>

namespace {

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
    const double twips = settings.value(key).toString().toDouble(&ok);
    if (!ok || !std::isfinite(twips))
        return fallback;
    // Far outside any screen, yet safe to turn into an int; KeepOnScreen does the rest.
    return int(std::lround(qBound(-1e8, twips / TwipsPerPixel, 1e8)));
}

} // namespace

FrmMain::FrmMain(ProgramStore &store, Dialogs &dialogs, int replyPeriodMs, QWidget *parent)
    : QMainWindow(parent)
    , m_store(store)
    , m_dialogs(dialogs)
    , m_link(new SerialLink(replyPeriodMs, this))
    , m_programFiles(std::make_unique<ProgramFileCommands>(store, dialogs, *this, this))
    , m_printing(std::make_unique<PrintCommands>(store, dialogs, *this, this))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Quenor"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(SansFont(8.25));
    buildMenus();

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    SSTab1 = new TabPanel(central);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    const QRect panel = TwipsRect(60, 60, 5895, 6315);
    SSTab1->setGeometry(panel);
    m_programs = new ProgramEditor(store, dialogs);
    m_reagents = new ReagentEditor(store);
    SSTab1->addTab(m_programs, QStringLiteral("Programs"));
    SSTab1->addTab(m_reagents, QStringLiteral("Reagents"));
    SSTab1->setCurrentIndex(0);
    const QPoint origin = SSTab1->pageOrigin();
    m_programs->placeControls(origin);
    m_reagents->placeControls(origin);
    connect(SSTab1, &TabPanel::tabClicked, this, &FrmMain::SSTab1_Click);
    m_programTransfer = std::make_unique<ProgramTransfer>(*m_link, store, *this, dialogs);
    m_reagentTransfer = std::make_unique<ReagentTransfer>(*m_link, store, *this, dialogs);
    m_instrumentTransfer = std::make_unique<InstrumentTransfer>(*m_link, store, *this, dialogs);
    connect(m_programs, &ProgramEditor::readProgramClicked, this, &FrmMain::cmdReadProgram_Click);
    connect(m_programs, &ProgramEditor::sendProgramClicked, this, &FrmMain::cmdSendProgram_Click);
    connect(m_reagents, &ReagentEditor::readReagentClicked, this, &FrmMain::cmdReadReagents_Click);
    connect(m_reagents, &ReagentEditor::readAllClicked, this, &FrmMain::cmdReadAllReagents_Click);
    connect(m_reagents, &ReagentEditor::sendClicked, this, &FrmMain::cmdSend_Click);
    new ServiceConsole(*SSTab1, *m_link, m_dialogs, this);
    setCentralWidget(central);

    // The panel with the same margin all round; the window keeps its size.
    const QSize client(panel.width() + 2 * panel.left(), panel.height() + 2 * panel.top());
    setFixedSize(client.width(), client.height() + menuBar()->sizeHint().height());
}

FrmMain::~FrmMain() = default;

void FrmMain::buildMenus()
{
    mnFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnFile->setObjectName(QStringLiteral("mnFile"));
    QAction *mnImport = AddItem(mnFile, "mnImport", QStringLiteral("&Import Program..."));
    connect(mnImport, &QAction::triggered, this, [this] { m_programFiles->mnImport_Click(); });
    QAction *mnExport = AddItem(mnFile, "mnExport", QStringLiteral("Export &Program..."));
    connect(mnExport, &QAction::triggered, this, [this] { m_programFiles->mnExport_Click(); });
    AddSeparator(mnFile, "mnSep2");
    QAction *mnPrint =
        AddItem(mnFile, "mnPrint", QStringLiteral("P&rint..."), QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(mnPrint, &QAction::triggered, this, [this] { m_printing->mnPrint_Click(); });
    QAction *mnPrintPreview =
        AddItem(mnFile, "mnPrintPreview", QStringLiteral("Print Pre&view..."));
    connect(mnPrintPreview, &QAction::triggered, this,
            [this] { m_printing->mnPrintPreview_Click(); });
    AddSeparator(mnFile, "mnSep3");
    mnReadAll = AddItem(mnFile, "mnReadAll", QStringLiteral("Read All from Quenor..."));
    connect(mnReadAll, &QAction::triggered, this, &FrmMain::mnReadAll_Click);
    mnSendAll = AddItem(mnFile, "mnSendAll", QStringLiteral("Send All to Quenor..."));
    connect(mnSendAll, &QAction::triggered, this, &FrmMain::mnSendAll_Click);
    // Enabled by the device search once the instrument answers.
    mnReadAll->setEnabled(false);
    mnSendAll->setEnabled(false);
    AddSeparator(mnFile, "mnSep5");
    QAction *mnSettings = AddItem(mnFile, "mnSettings", QStringLiteral("&Settings..."));
    connect(mnSettings, &QAction::triggered, this, &FrmMain::mnSettings_Click);
    AddSeparator(mnFile, "mnSep");
    QAction *mnExit = AddItem(mnFile, "mnExit", QStringLiteral("&Exit"));
    connect(mnExit, &QAction::triggered, this, &QWidget::close);

    mnHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnHelp->setObjectName(QStringLiteral("mnHelp"));
    QAction *mnRequirements =
        AddItem(mnHelp, "mnRequirements", QStringLiteral("System Requirements..."));
    connect(mnRequirements, &QAction::triggered, this, [this] { ShowRequirements(this); });
    AddSeparator(mnHelp, "mnSep4");
    QAction *mnAbout = AddItem(mnHelp, "mnAbout", QStringLiteral("&About..."));
    connect(mnAbout, &QAction::triggered, this, [this] { ShowAbout(m_dialogs, this); });
}

void FrmMain::Load(const QString &appFolder, const std::function<void()> &progressStep)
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
    WhenFramed(*this, [this] { placeWindow(); });
    m_link->ApplyLineSettings();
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
    m_programs->txtReadProgram_Change();
    m_reagents->txtRead_Change();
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
    const QRect screen =
        QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect();
    const QPoint centred = CentredOnScreen(frameGeometry().size(), screen);
    move(x(), SettingPixels(settings, AppSettings::MainTop, centred.y()));
    move(SettingPixels(settings, AppSettings::MainLeft, centred.x()), y());
}

void FrmMain::savePosition()
{
    // x() and y() are the frame's corner, as restorePosition places it.
    QSettings settings = AppSettings::Open();
    settings.setValue(AppSettings::MainTop, QString::number(y() * TwipsPerPixel));
    settings.setValue(AppSettings::MainLeft, QString::number(x() * TwipsPerPixel));
}

int FrmMain::CurrentProgramNumber() const
{
    return m_programs->CurrentProgramNumber();
}

void FrmMain::txtReadProgram_Change()
{
    m_programs->txtReadProgram_Change();
}

void FrmMain::EnableEditing(bool enabled)
{
    m_reagents->EnableEditing(enabled);
    mnFile->menuAction()->setEnabled(enabled);
    mnHelp->menuAction()->setEnabled(enabled);
    m_programs->EnableEditing(enabled);
}

void FrmMain::showConnected(int port)
{
    setWindowTitle(ConnectedCaption(port));
    setTransferButtonsEnabled(true);
}

void FrmMain::showNotConnected()
{
    setWindowTitle(NotConnectedCaption());
    setTransferButtonsEnabled(false);
}

void FrmMain::setTransferButtonsEnabled(bool enabled)
{
    mnReadAll->setEnabled(enabled);
    mnSendAll->setEnabled(enabled);
    m_programs->setTransferButtonsEnabled(enabled);
    m_reagents->setTransferButtonsEnabled(enabled);
}

void FrmMain::mnSettings_Click()
{
    SettingsDialog frmSettings(*m_link, *this, m_dialogs, this);
    frmSettings.exec();
}

void FrmMain::SSTab1_Click(int previousTab)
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

void FrmMain::runTransfer(const std::function<void()> &transfer)
{
    m_transferRunning = true;
    transfer();
    m_transferRunning = false;
    // A port that went away under the transfer (a pulled cable) leaves the
    // window not connected, until a device search finds the instrument again.
    if (!m_link->isOpen())
        showNotConnected();
    if (m_closeAfterTransfer) {
        m_closeAfterTransfer = false;
        close();
    }
}

void FrmMain::cmdReadProgram_Click()
{
    runTransfer([this] {
        EnableEditing(false);
        const int p = CurrentProgramNumber();
        m_programs->setProgramNumber(p);
        m_programTransfer->ReadProgram(p);
        EnableEditing(true);
    });
}

void FrmMain::cmdSendProgram_Click()
{
    runTransfer([this] {
        EnableEditing(false);
        const int p = CurrentProgramNumber();
        if (m_dialogs.message(this, QString::fromLatin1(TransferMessages::SendProgramTitle),
                              TransferMessages::SendProgramQuestion(p), Dialogs::Icon::None,
                              Dialogs::Buttons::YesNo) == Dialogs::Answer::Yes)
            m_programTransfer->SendProgram(CurrentProgramNumber());
        EnableEditing(true);
    });
}

void FrmMain::cmdReadReagents_Click()
{
    runTransfer([this] {
        EnableEditing(false);
        m_reagentTransfer->ReadReagent(m_reagents->takeReagentNumber());
        EnableEditing(true);
    });
}

void FrmMain::cmdReadAllReagents_Click()
{
    if (m_reagents->isReadingAll()) {
        m_reagentTransfer->StopReadAll();
        return;
    }
    runTransfer([this] {
        m_reagents->setReadingAll(true);
        EnableEditing(false);
        m_reagents->setReadingAll(true); // "Stop" stays clickable
        m_reagentTransfer->ReadAllReagents();
        m_reagents->setReadingAll(false);
        EnableEditing(true);
        m_reagents->showProgress(0);
    });
}

void FrmMain::cmdSend_Click()
{
    runTransfer([this] {
        setWholeWindowEnabled(false);
        const int n = m_reagents->selectedReagent();
        const bool confirmed =
            n != EmptyVialReagent ||
            m_dialogs.message(this, QStringLiteral("Are you sure?"),
                              QStringLiteral("Are you sure that you want to rename this reagent? "
                                             "It is used by the Quenor to designate an empty "
                                             "vial."),
                              Dialogs::Icon::Question,
                              Dialogs::Buttons::YesNo) == Dialogs::Answer::Yes;
        if (n >= 1 && confirmed) {
            m_store.Reagents[n] = FitName(m_reagents->nameText(), false);
            m_reagentTransfer->SendReagent(n);
        }
        setWholeWindowEnabled(true);
    });
}

void FrmMain::mnReadAll_Click()
{
    runTransfer([this] {
        EnableEditing(false);
        m_instrumentTransfer->ReadAll();
        EnableEditing(true);
    });
}

void FrmMain::mnSendAll_Click()
{
    runTransfer([this] {
        EnableEditing(false);
        m_instrumentTransfer->SendAll();
        EnableEditing(true);
    });
}

void FrmMain::setWholeWindowEnabled(bool enabled)
{
    // The window itself stays enabled, so that the messages it owns can be answered.
    menuBar()->setEnabled(enabled);
    centralWidget()->setEnabled(enabled);
}

bool FrmMain::mayDiscardEdits()
{
    const QList<int> changed = ChangedPrograms(m_store);
    if (changed.isEmpty())
        return true;
    QStringList programs;
    for (const int p : changed)
        programs.append(QStringLiteral("Program") + QString::fromLatin1(PadNumber(p, 2)));
    const QString text = QStringLiteral("The changes to ") + programs.join(QStringLiteral(", ")) +
                         QStringLiteral(" have not been sent to the Quenor."
                                        "\r\n\r\nExit and lose them?");
    return m_dialogs.message(this, QStringLiteral("Exit"), text, Dialogs::Icon::Question,
                             Dialogs::Buttons::YesNo) == Dialogs::Answer::Yes;
}

void FrmMain::closeEvent(QCloseEvent *event)
{
    if (m_unloaded) {
        event->accept();
        return;
    }
    // A transfer ends its current program or name first; reading all names or the
    // whole instrument stops there.
    if (m_transferRunning) {
        event->ignore();
        m_closeAfterTransfer = true;
        m_reagentTransfer->StopReadAll();
        m_instrumentTransfer->Cancel();
        return;
    }
    if (!mayDiscardEdits()) {
        event->ignore();
        return;
    }
    event->accept();
    m_unloaded = true;
    // A minimised window keeps the position saved before.
    if (!isMinimized())
        savePosition();
    m_link->ClosePort();
    emit ended();
}
