#include "ServiceConsole.h"

#include "SerialLink.h"

#include "store/Win1252.h"
#include "ui/Dialogs.h"

#include <QKeyEvent>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Whether the key pressed is the one of the S key, whatever the layout
// (key code 83, as Windows gives its virtual key).
bool IsPhysicalKeyS(const QKeyEvent &key)
{
#ifdef Q_OS_WIN
    return key.nativeVirtualKey() == 0x53; // VK_S
#else
    return key.nativeScanCode() == 39; // X11 and Wayland: the evdev code of S (31) + 8
#endif
}

// The S of Ctrl+Shift+S: the letter S of a Latin layout, and on a layout
// without Latin letters (a Russian one gives a Cyrillic letter there) the key
// in the place of S.
bool IsKeyS(const QKeyEvent &key)
{
    if (key.key() == Qt::Key_S)
        return true;
    if (key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z)
        return false; // another Latin letter: this layout has an S of its own
    return IsPhysicalKeyS(key);
}

} // namespace

ServiceConsole::ServiceConsole(QTabWidget &panel, SerialLink &link, Dialogs &dialogs,
                               QObject *parent)
    : QObject(parent)
    , m_panel(panel)
    , m_link(link)
    , m_dialogs(dialogs)
{
    // The panel passes its focus on to its tab bar, so the keys arrive there. A
    // tab bar takes the focus only by Tab unless told otherwise; the panel must
    // also take it when a tab is clicked, or the console is out of the mouse
    // user's reach.
    m_panel.tabBar()->setFocusPolicy(Qt::StrongFocus);
    m_panel.tabBar()->installEventFilter(this);
}

bool ServiceConsole::eventFilter(QObject *, QEvent *event)
{
    // Only the tab bar is watched, and it sees only its own keys: one that a
    // control on a page ignores goes on to the page's parents, not to it.
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    constexpr Qt::KeyboardModifiers Held =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (!IsKeyS(*key) || (key->modifiers() & Held) != (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    run();
    return true;
}

void ServiceConsole::run()
{
    QWidget *parent = m_panel.window();
    const QString command = m_dialogs.input(parent, QStringLiteral("Input Service Command"),
                                            QStringLiteral("Command?"), {});
    if (command.isEmpty())
        return;
    m_link.SendCommand(ToWin1252(command));
    m_dialogs.message(parent, QStringLiteral("Quenor"),
                      QStringLiteral("Response: ") + FromWin1252(m_link.ReplyText()),
                      Dialogs::Icon::None, Dialogs::Buttons::Ok);
}
