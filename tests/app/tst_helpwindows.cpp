#include "MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// What the requirements window showed while it was open.
struct RequirementsSeen
{
    QString objectName, title, text, accessibleName, fontFamily;
    QSize size, minimumSize, maximumSize;
    QRect boxGeometry, geometry;
    qreal pointSize = 0;
    bool modal = false;
};

// Opens the requirements window from the Help menu, notes what it shows and
// closes it with Esc; returns once the menu item's handler has returned.
RequirementsSeen OpenRequirements(MainWindowFixture &f)
{
    RequirementsSeen seen;
    // A timer of this call, so that it never fires after the call has returned.
    QTimer whileOpen;
    whileOpen.setSingleShot(true);
    QObject::connect(&whileOpen, &QTimer::timeout, [&seen] {
        QWidget *window = QApplication::activeModalWidget();
        if (!window)
            return;
        seen.objectName = window->objectName();
        seen.title = window->windowTitle();
        seen.size = window->size();
        seen.minimumSize = window->minimumSize();
        seen.maximumSize = window->maximumSize();
        seen.geometry = window->geometry();
        seen.modal = window->isModal();
        if (auto *txt = window->findChild<QPlainTextEdit *>(u"txt"_s)) {
            seen.text = txt->toPlainText();
            seen.boxGeometry = txt->geometry();
            seen.accessibleName = txt->accessibleName();
            seen.fontFamily = txt->font().family();
            seen.pointSize = txt->font().pointSizeF();
        }
        QTest::keyClick(window, Qt::Key_Escape);
    });
    whileOpen.start(0);
    f.find<QAction>("mnRequirements")->trigger();
    return seen;
}

const QStringList RequirementLines = {
    u"Minimum Requirements:"_s,
    u" - Intel 80486 CPU"_s,
    u" - 16 MB RAM"_s,
    u" - 4 MB free HD Space"_s,
    QString(),
    u"Recommended:"_s,
    u" - 133 MHz CPU or faster"_s,
    u" - 32 MB RAM"_s,
    QString(),
    u"Supported Operating Systems:"_s,
    u" - Windows 95, Windows 98, Windows 98 SE, Windows ME"_s,
    u" - Windows NT 4.0 (SP 6 or higher), Windows 2000, Windows XP"_s,
    QString(),
    u"Serial Port (COM) is required for connection."_s,
};

} // namespace

class TestHelpWindows : public QObject
{
    Q_OBJECT

private slots:
    void requirements_fixedCentredWindow();
    void requirements_fourteenLines_sameOnEveryOpening();
    void about_titleTextIconAndButton();
};

void TestHelpWindows::requirements_fixedCentredWindow()
{
    MainWindowFixture f;
    const RequirementsSeen seen = OpenRequirements(f);
    QCOMPARE(seen.objectName, u"frmRequirements"_s);
    QCOMPARE(seen.title, u"System Requirements"_s);
    QVERIFY(seen.modal);
    // 6420 x 4140 twips, a fixed size.
    QCOMPARE(seen.size, QSize(428, 276));
    QCOMPARE(seen.minimumSize, seen.size);
    QCOMPARE(seen.maximumSize, seen.size);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Within the width of a window frame.
    QVERIFY(qAbs(seen.geometry.center().x() - screen.center().x()) <= 3);
    QVERIFY(qAbs(seen.geometry.center().y() - screen.center().y()) <= 3);
    // (120, 120, 6135, 3855) twips, Arial 9.75 pt (or the sans-serif font that stands in).
    QCOMPARE(seen.boxGeometry, QRect(8, 8, 409, 257));
    QCOMPARE(seen.fontFamily, u"Arial"_s);
    QCOMPARE(seen.pointSize, 9.75);
    QCOMPARE(seen.accessibleName, u"System Requirements"_s);
    QVERIFY(f.dialogs().shown().isEmpty());
}

void TestHelpWindows::requirements_fourteenLines_sameOnEveryOpening()
{
    MainWindowFixture f;
    for (int opening = 1; opening <= 2; ++opening) {
        const RequirementsSeen seen = OpenRequirements(f);
        // Fourteen lines, the last without a line break after it.
        QCOMPARE(seen.text.split(u'\n'), RequirementLines);
        QVERIFY(!seen.text.endsWith(u'\n'));
    }
    // The main window waited and is in charge again.
    QVERIFY(!QApplication::activeModalWidget());
}

void TestHelpWindows::about_titleTextIconAndButton()
{
    MainWindowFixture f;
    f.dialogs().answer(Dialogs::Answer::Ok);
    f.find<QAction>("mnAbout")->trigger();

    QCOMPARE(f.dialogs().shown().size(), 1);
    const ScriptedDialogs::Shown &about = f.dialogs().last();
    QCOMPARE(about.kind, ScriptedDialogs::Kind::Message);
    QCOMPARE(about.title, u"Quenor Utility"_s);
    QCOMPARE(about.text, u"Quenor Utility Version 2.0.2\r\n"
                         "Copyright (C) The Quenor developers. All rights reserved.\r\n\r\n"
                         "Edits the programs and reagent names of the Quenor tissue processor and "
                         "exchanges them with the instrument."_s);
    QCOMPARE(about.icon, Dialogs::Icon::Information);
    QCOMPARE(about.buttons, Dialogs::Buttons::Ok);
    QVERIFY(f.dialogs().scriptFinished());
}

QTEST_MAIN(TestHelpWindows)
#include "tst_helpwindows.moc"
