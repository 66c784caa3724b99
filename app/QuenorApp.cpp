/*
 * Brings up the application in a fixed order: safety notice, loading window, main window load,
 * then the main window itself.
 */
#include "app/QuenorApp.h"

#include "app/EditorTexts.h"
#include "app/FrmLoad.h"
#include "app/FrmMain.h"
#include "ui/Dialogs.h"

#include <QCoreApplication>

QuenorApp::QuenorApp(Dialogs &dialogs, const QString &appFolder, int replyPeriodMs)
    : m_dialogs(dialogs)
    , m_appFolder(appFolder)
    , m_replyPeriodMs(replyPeriodMs)
{}

QuenorApp::~QuenorApp() = default;

void QuenorApp::start()
{
    m_dialogs.warn(nullptr, QStringLiteral("Quenor"), SafetyNotice());

    auto frmLoad = std::make_unique<FrmLoad>();
    frmLoad->showPainted();

    m_main = std::make_unique<FrmMain>(m_store, m_dialogs, m_replyPeriodMs);
    QObject::connect(m_main.get(), &FrmMain::ended, QCoreApplication::instance(),
                     &QCoreApplication::quit);
    // The lambda holds frmLoad by reference, which stays valid because load returns before the
    // reset below.
    m_main->load(m_appFolder, [&frmLoad] { frmLoad->progressStep(); });

    frmLoad.reset();
    m_main->show();
}
