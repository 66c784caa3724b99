/*
 * Drives the main window's serial link against an EmulatedInstrument, whose pseudo-terminal
 * MapPort presents as a numbered COM port. Each fixture takes a setup function that maps the port
 * and saves the CommPort setting before the window loads, since the load probes only the saved
 * port. The tests then check the window title, the transfer buttons, the saved setting, the
 * requests the emulator received and the dialogs ScriptedDialogs recorded. withSettingsDialog and
 * openConsole drive the modal settings dialog and the service console.
 */
#include "EmulatedInstrument.h"
#include "IsolatedPorts.h"
#include "MainWindowFixture.h"
#include "device/SerialLink.h"
#include "ui/AppSettings.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Object names of the buttons that move data to or from the instrument; they are expected enabled
// exactly when a link is open.
const char *const TransferButtons[] = {"cmdReadProgram", "cmdSendProgram", "cmdReadAllReagents",
                                       "cmdReadReagents", "cmdSend"};

} // namespace

// The device link as the main window uses it: the search during the load,
// the settings dialog from the File menu, and the service console on the tabs.
class TestDeviceLink : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void load_instrumentOnSavedPort_showsConnected();
    void load_noInstrument_showsNotConnectedAndKeepsSetting();
    void settings_findDevice_connectsToTheInstrumentsPort();
    void settings_ok_searchesTheChosenPort();
    void console_ctrlShiftS_showsTheInstrumentsReply();
    void console_withoutInstrument_showsTimeoutResult();
    void close_closesThePort();

private:
    // Runs the settings dialog from the File menu; act gets it while it is open.
    void withSettingsDialog(MainWindowFixture &f, const std::function<void(QDialog &)> &act);
    void verifyTransferButtons(MainWindowFixture &f, bool enabled);
    void openConsole(MainWindowFixture &f);
};

void TestDeviceLink::init()
{
    // Runs before each test, so a port saved by one test cannot make the next one connect.
    AppSettings::Open().clear();
}

void TestDeviceLink::verifyTransferButtons(MainWindowFixture &f, bool enabled)
{
    for (const char *name : TransferButtons)
        QVERIFY2(f.find<QPushButton>(name)->isEnabled() == enabled, name);
}

void TestDeviceLink::withSettingsDialog(MainWindowFixture &f,
                                        const std::function<void(QDialog &)> &act)
{
    bool acted = false;
    // The dialog runs modally inside trigger(), which returns only once it closes, so the work is
    // queued beforehand and the zero-delay timer fires from the dialog's event loop. A failing
    // QVERIFY or QCOMPARE here returns only from the lambda, leaving acted false so the check
    // after trigger() fails.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), u"frmSettings"_s);
        act(*dialog);
        acted = true;
        // Closes the dialog if act left it open, so trigger() can return.
        if (dialog->isVisible())
            dialog->reject();
    });
    f.window().findChild<QAction *>(u"mnSettings"_s)->trigger();
    QVERIFY(acted);
}

void TestDeviceLink::openConsole(MainWindowFixture &f)
{
    QTabBar *tabs = f.find<QTabWidget>("SSTab1")->tabBar();
    tabs->setFocus();
    // Focus may arrive only after events are processed, so the shortcut is sent only once the tab
    // bar holds it.
    QTRY_COMPARE(QApplication::focusWidget(), tabs);
    QTest::keyClick(tabs, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
}

void TestDeviceLink::load_instrumentOnSavedPort_showsConnected()
{
    EmulatedInstrument instrument;
    QVERIFY(instrument.pty.open());
    MainWindowFixture f(SampleStore(), [&] {
        // COM1 is both the emulator's port and the saved port.
        MapPort(1, instrument.pty.portPath());
        AppSettings::Open().setValue(AppSettings::CommPort, u"1"_s);
    });
    QCOMPARE(f.window().windowTitle(), u"Quenor - connected on COM1"_s);
    verifyTransferButtons(f, true);
    QVERIFY(f.window().link().isOpen());
    // The load's probe of the saved port is the only request the instrument received.
    QCOMPARE(instrument.model.requests(), QByteArrayList{"!1F1"});
}

void TestDeviceLink::load_noInstrument_showsNotConnectedAndKeepsSetting()
{
    MainWindowFixture f;
    QCOMPARE(f.window().windowTitle(), u"Quenor - not connected."_s);
    verifyTransferButtons(f, false);
    // With no instrument found, nothing is written to the setting cleared in init.
    QVERIFY(!AppSettings::Open().contains(AppSettings::CommPort));
}

void TestDeviceLink::settings_findDevice_connectsToTheInstrumentsPort()
{
    EmulatedInstrument instrument;
    QVERIFY(instrument.pty.open());
    MainWindowFixture f(SampleStore(), [&] {
        MapPort(5, instrument.pty.portPath());
        AppSettings::Open().setValue(AppSettings::CommPort, u"3"_s);
    });
    // Only the saved port is probed at the start.
    QCOMPARE(f.window().windowTitle(), u"Quenor - not connected."_s);

    withSettingsDialog(f, [&](QDialog &dialog) {
        auto *cbComm = dialog.findChild<QComboBox *>(u"cbComm"_s);
        // The list index is the port number minus one: saved COM3 shows index 2, and once the
        // search finds the instrument on COM5 it shows 4.
        QCOMPARE(cbComm->currentIndex(), 2);
        QTest::mouseClick(dialog.findChild<QPushButton *>(u"cmdFindDevice"_s), Qt::LeftButton);
        QCOMPARE(cbComm->currentIndex(), 4);
        // Cancel is pressed after the search, yet the connection and the saved port 5 checked
        // below remain.
        QTest::mouseClick(dialog.findChild<QPushButton *>(u"cmdCancel"_s), Qt::LeftButton);
    });
    QCOMPARE(f.window().windowTitle(), u"Quenor - connected on COM5"_s);
    verifyTransferButtons(f, true);
    QCOMPARE(AppSettings::Open().value(AppSettings::CommPort).toString(), u"5"_s);
    QVERIFY(f.dialogs().shown().isEmpty());
}

void TestDeviceLink::settings_ok_searchesTheChosenPort()
{
    EmulatedInstrument instrument;
    QVERIFY(instrument.pty.open());
    MainWindowFixture f(SampleStore(), [&] {
        MapPort(2, instrument.pty.portPath());
        AppSettings::Open().setValue(AppSettings::CommPort, u"7"_s);
    });
    QCOMPARE(f.window().windowTitle(), u"Quenor - not connected."_s);

    withSettingsDialog(f, [&](QDialog &dialog) {
        // Index 1 is COM2, the emulator's port, although COM7 was saved.
        dialog.findChild<QComboBox *>(u"cbComm"_s)->setCurrentIndex(1);
        QTest::mouseClick(dialog.findChild<QPushButton *>(u"cmdOK"_s), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
    });
    QCOMPARE(f.window().windowTitle(), u"Quenor - connected on COM2"_s);
    verifyTransferButtons(f, true);
    QCOMPARE(AppSettings::Open().value(AppSettings::CommPort).toString(), u"2"_s);
}

void TestDeviceLink::console_ctrlShiftS_showsTheInstrumentsReply()
{
    EmulatedInstrument instrument;
    QVERIFY(instrument.pty.open());
    MainWindowFixture f(SampleStore(), [&] {
        MapPort(1, instrument.pty.portPath());
        AppSettings::Open().setValue(AppSettings::CommPort, u"1"_s);
    });
    // Scripts "F1" as the answer to the console's input box, the first of the two dialogs
    // recorded.
    f.dialogs().answerText(u"F1"_s);
    openConsole(f);

    const auto &shown = f.dialogs().shown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].kind, ScriptedDialogs::Kind::Input);
    QCOMPARE(shown[0].title, u"Input Service Command"_s);
    QCOMPARE(shown[0].text, u"Command?"_s);
    QCOMPARE(shown[1].title, u"Quenor"_s);
    QCOMPARE(shown[1].text, u"Response: ?1F1,4173-528"_s);
    QCOMPARE(shown[1].icon, Dialogs::Icon::None);
    QCOMPARE(shown[1].buttons, Dialogs::Buttons::Ok);
}

void TestDeviceLink::console_withoutInstrument_showsTimeoutResult()
{
    MainWindowFixture f;
    f.dialogs().answerText(u"F1"_s);
    openConsole(f);
    QCOMPARE(f.dialogs().shown().size(), 2);
    // No instrument answers, yet a response box is still shown with this text.
    QCOMPARE(f.dialogs().last().text, u"Response: ?1F100000000"_s);
}

void TestDeviceLink::close_closesThePort()
{
    EmulatedInstrument instrument;
    QVERIFY(instrument.pty.open());
    MainWindowFixture f(SampleStore(), [&] {
        MapPort(1, instrument.pty.portPath());
        AppSettings::Open().setValue(AppSettings::CommPort, u"1"_s);
    });
    QVERIFY(f.window().link().isOpen());
    f.window().close();
    // Closing the main window closes its serial port.
    QVERIFY(!f.window().link().isOpen());
}

QTEST_MAIN(TestDeviceLink)
#include "tst_devicelink.moc"
