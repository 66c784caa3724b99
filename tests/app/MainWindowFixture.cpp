/*
 * Drives the main window the way a user does. The constructor writes the store file into the
 * fixture's own temporary folder and isolates the serial ports there. Only then does it run the
 * test's hook, build, load and show FrmMain, and wait until the window is exposed and active. Each
 * action finds its control by objectName through find, which ends the test with qFatal when no
 * control has that name. Actions send synthetic key and mouse events through QTest, so the
 * window's own handlers run. The readers (text, lines, selectedLine) go straight to the widgets.
 * ExpectedFramePosition computes where a frame should stand on a screen.
 */
#include "MainWindowFixture.h"

#include "IsolatedPorts.h"
#include "app/SpinArrows.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

MainWindowFixture::MainWindowFixture(const ProgramStore &stored,
                                     const std::function<void()> &beforeLoad, int replyPeriodMs)
{
    // The order matters: the store file and the isolated ports exist before beforeLoad runs, and
    // the window is created after the hook, so the search in load sees whatever port the hook set
    // up.
    WriteStoreFile(stored, m_folder.path());
    IsolatePorts(m_folder.path());
    if (beforeLoad)
        beforeLoad();
    m_window = std::make_unique<FrmMain>(m_store, m_dialogs, replyPeriodMs);
    m_window->load(m_folder.path());
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        qFatal("main window not exposed");
    // The window is activated so that the key clicks of later actions reach it.
    m_window->activateWindow();
}

MainWindowFixture::~MainWindowFixture() = default;

QString MainWindowFixture::text(const char *lineEditOrLabel) const
{
    QObject *control = find<QObject>(lineEditOrLabel);
    // Only a QLineEdit or a QLabel has text here; a control of any other type ends the test.
    if (auto *box = qobject_cast<QLineEdit *>(control))
        return box->text();
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text();
    qFatal("%s has no text", lineEditOrLabel);
}

void MainWindowFixture::type(const char *box, const QString &keys)
{
    QWidget *widget = find(box);
    for (QChar c : keys) {
        // An ASCII character goes through keyClick with a char, which QTest turns into a key code.
        // Any other character is sent as a press and a release with Key_unknown, carrying the
        // character only as text.
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, char(c.unicode()));
        } else {
            // A character no key code names, as a keyboard layout types it.
            QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), {});
            QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), {});
        }
    }
}

void MainWindowFixture::erase(const char *box)
{
    // The number box may show "1" again once emptied; then it is erased once more.
    auto *edit = find<QLineEdit>(box);
    // At most three rounds. Each round presses End and then Backspace as many times as the text is
    // long at that moment. For example "12" takes End and two Backspaces; if the box then shows
    // "1", a second round removes it. The loop stops as soon as the box is empty.
    for (int round = 0; round < 3 && !edit->text().isEmpty(); ++round) {
        QTest::keyClick(edit, Qt::Key_End);
        for (qsizetype n = edit->text().size(); n > 0; --n)
            QTest::keyClick(edit, Qt::Key_Backspace);
    }
}

void MainWindowFixture::paste(const char *box, const QString &text)
{
    auto *edit = find<QLineEdit>(box);
    // The system clipboard is overwritten. Select-all before Ctrl+V makes the paste replace the
    // whole text instead of inserting at the cursor.
    QGuiApplication::clipboard()->setText(text);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

void MainWindowFixture::click(const char *control)
{
    QWidget *widget = find(control);
    // Clicking a disabled control ends the test, so a click that Qt would ignore cannot pass
    // unnoticed.
    if (!widget->isEnabled())
        qFatal("%s is disabled", control);
    // The click lands 8 pixels from the left edge at half the height, not at the centre; for a
    // button 24 pixels high that is (8, 12).
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
}

void MainWindowFixture::spinUp(const char *spin)
{
    QTest::mouseClick(find<SpinArrows>(spin)->upButton(), Qt::LeftButton);
}

void MainWindowFixture::spinDown(const char *spin)
{
    QTest::mouseClick(find<SpinArrows>(spin)->downButton(), Qt::LeftButton);
}

void MainWindowFixture::pick(const char *comboBox, int index)
{
    auto *combo = find<QComboBox>(comboBox);
    // The popup is a window of its own, so the key clicks only reach the list once that window is
    // exposed.
    combo->showPopup();
    QAbstractItemView *view = combo->view();
    if (!QTest::qWaitForWindowExposed(view->window()))
        qFatal("list of %s did not open", comboBox);
    // Through the open list with the keyboard: first entry, down to the entry, Enter.
    QTest::keyClick(view, Qt::Key_Home);
    // For index 2 this sends Home, Down, Down and then Return.
    for (int row = 0; row < index; ++row)
        QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    // Return should have closed the list; a list still showing ends the test.
    if (combo->view()->isVisible())
        qFatal("list of %s stayed open", comboBox);
}

void MainWindowFixture::pickLine(const char *list, int row)
{
    auto *lines = find<QListWidget>(list);
    // Scrolling first puts the row inside the viewport, so the centre of its visual rect is a
    // point on screen in viewport coordinates.
    lines->scrollToItem(lines->item(row));
    const QPoint at = lines->visualItemRect(lines->item(row)).center();
    QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, at);
}

void MainWindowFixture::chooseFromLineMenu(const char *list, int row, const char *menu,
                                           const char *item)
{
    auto *lines = find<QListWidget>(list);
    lines->scrollToItem(lines->item(row));
    const QPoint at = lines->visualItemRect(lines->item(row)).center();
    // The context menu is looked up by objectName among the window's children, so it must be a
    // child of the window. Its item is clicked at the centre of the action's geometry inside the
    // popup.
    QTest::mouseClick(lines->viewport(), Qt::RightButton, {}, at);
    auto *popup = find<QMenu>(menu);
    if (!QTest::qWaitForWindowExposed(popup))
        qFatal("%s did not open", menu);
    auto *action = find<QAction>(item);
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(action).center());
}

void MainWindowFixture::clickTab(int index)
{
    QTabBar *bar = find<QTabWidget>("SSTab1")->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

void MainWindowFixture::showProgram(int p)
{
    // The box is emptied first because typing into a box that still has text would add the digits
    // to it.
    erase("txtReadProgram");
    type("txtReadProgram", QString::number(p));
}

QStringList MainWindowFixture::lines(const char *list) const
{
    auto *lines = find<QListWidget>(list);
    QStringList texts;
    for (int row = 0; row < lines->count(); ++row)
        texts.append(lines->item(row)->text());
    return texts;
}

int MainWindowFixture::selectedLine(const char *list) const
{
    // Qt gives -1 here when no row is current.
    return find<QListWidget>(list)->currentRow();
}

QPoint ExpectedFramePosition(const QString &top, const QString &left, QSize frame,
                             const QRect &screen)
{
    // "centre" and "far" are picked out by name; any other word goes through toInt, so text that
    // is not a number gives 0. For a 1920x1080 screen and an 800x600 frame, left "centre" gives x
    // 560, top "far" gives y 480, and "40" gives 40.
    const auto edge = [](const QString &expect, int centre, int far) {
        if (expect == u"centre")
            return centre;
        if (expect == u"far")
            return far;
        return expect.toInt();
    };
    return QPoint(
        edge(left, (screen.width() - frame.width()) / 2, screen.width() - frame.width()),
        edge(top, (screen.height() - frame.height()) / 2, screen.height() - frame.height()));
}
