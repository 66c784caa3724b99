/*
 * Tests a SettingsDialog that lists COM1 to COM16 and preselects the saved port. OK saves the
 * choice and connects there, while Find Device scans for the instrument and reports through a
 * RecordingView and scripted dialogs. init makes a SerialLink with SearchPeriod and resets the
 * view and dialogs, which are members reused across tests. Each test adds emulated instruments on
 * mapped ports, stores a saved port, and then opens the dialog, which is given references to the
 * link, view and dialogs. The last two tests show that while a search runs, every control is
 * disabled and every attempt to close the dialog or start another search is ignored.
 */
#include "PortFixture.h"
#include "RecordingView.h"

#include "device/DeviceSearch.h"
#include "device/SerialLink.h"
#include "device/SettingsDialog.h"

#include "ScriptedDialogs.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <utility>

class TestSettingsDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void layout_namesAndTexts();
    void load_selectsSavedPort_data();
    void load_selectsSavedPort();
    void ok_writesChoiceAndSearchesThere();
    void ok_withoutChoice_scansAllPorts();
    void cancel_writesNothing();
    void findDevice_afterFailedSavedPort_findsAndSelects();
    void findDevice_nothingFound_tellsTheUser();
    void findDevice_okCancelCloseAndSearchDuringScan_ignored();
    void ok_cancelCloseAndSearchDuringItsSearch_ignored();

private:
    // Uses qFatal rather than QVERIFY, because QVERIFY's early return does not compile in a
    // function that returns a reference.
    EmulatedInstrument &addInstrument(int port, bool silent = false);
    // Everything a user (or an event) could try while a search waits on a
    // silent port: OK with another port, Cancel, Escape, the close box, Find
    // Device, a search of its own.
    void tryToInterrupt(int otherIndex);
    // Replaces the link, so it must be called before openDialog; the dialog holds a reference to
    // the link it was built with.
    void useShortPeriod();
    QPushButton *button(const QString &name) const
    {
        // Looks up by object name; returns null if no such button exists.
        return m_dialog->findChild<QPushButton *>(name);
    }
    QComboBox *cbComm() const { return m_dialog->findChild<QComboBox *>(QStringLiteral("cbComm")); }
    void openDialog();

    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<EmulatedInstrument>> m_instruments;
    std::unique_ptr<SerialLink> m_link;
    RecordingView m_view;
    ScriptedDialogs m_dialogs;

    std::unique_ptr<SettingsDialog> m_dialog;
};

void TestSettingsDialog::init()
{
    QVERIFY(m_dir.isValid());
    IsolatePorts(m_dir);
    m_link = std::make_unique<SerialLink>(SearchPeriod);
    m_link->applyLineSettings();
    // The view and the dialogs outlive each test, so each is reset here. onShown in particular may
    // still capture locals of a finished test.
    m_view.calls.clear();
    m_view.caption = QStringLiteral("Quenor");
    m_dialogs.clear();
    m_dialogs.onShown = nullptr;
}

void TestSettingsDialog::cleanup()
{
    // Every scripted answer must have been consumed. The dialog is then destroyed before the link
    // it refers to.
    QVERIFY(m_dialogs.scriptFinished());
    m_dialog.reset();
    m_link.reset();
    m_instruments.clear();
}

EmulatedInstrument &TestSettingsDialog::addInstrument(int port, bool silent)
{
    auto instrument = std::make_unique<EmulatedInstrument>();
    instrument->model.faults.silent = silent;
    if (!instrument->open())
        qFatal("cannot open a pty");
    MapPort(port, instrument->path());
    // The vector holds unique_ptrs, so reallocation does not move the instruments, and the
    // returned reference stays valid until cleanup.
    m_instruments.push_back(std::move(instrument));
    return *m_instruments.back();
}

void TestSettingsDialog::openDialog()
{
    // Replaces any earlier dialog; the old one is destroyed once the new one is assigned.
    m_dialog = std::make_unique<SettingsDialog>(*m_link, m_view, m_dialogs);
    m_dialog->show();
}

void TestSettingsDialog::layout_namesAndTexts()
{
    openDialog();
    QCOMPARE(m_dialog->objectName(), QStringLiteral("frmSettings"));
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Settings"));
    auto *frame = m_dialog->findChild<QGroupBox *>();
    QVERIFY(frame);
    QCOMPARE(frame->title(), QStringLiteral("Communication Port"));
    QVERIFY(frame->isAncestorOf(cbComm()));
    QVERIFY(frame->isAncestorOf(button(QStringLiteral("cmdFindDevice"))));
    QCOMPARE(cbComm()->accessibleName(), QStringLiteral("Communication Port"));

    QStringList entries;
    for (int i = 0; i < cbComm()->count(); ++i)
        entries.append(cbComm()->itemText(i));
    QStringList expected;
    // Expected entries run in order, so index i is port i + 1.
    for (int port = 1; port <= 16; ++port)
        expected.append(QStringLiteral("COM%1").arg(port));
    QCOMPARE(entries, expected);

    QCOMPARE(button(QStringLiteral("cmdFindDevice"))->text(), QStringLiteral("Find Device"));
    QCOMPARE(button(QStringLiteral("cmdOK"))->text(), QStringLiteral("OK"));
    QCOMPARE(button(QStringLiteral("cmdCancel"))->text(), QStringLiteral("Cancel"));
    QVERIFY(m_view.calls.isEmpty()); // opening searches nothing
}

void TestSettingsDialog::load_selectsSavedPort_data()
{
    QTest::addColumn<QString>("stored"); // a null text: no setting
    QTest::addColumn<int>("index");

    // The index is the saved port minus one. Zero, a non-number and any value above 16 select
    // nothing.
    QTest::newRow("no setting selects COM1") << QString() << 0;
    QTest::newRow("5 selects COM5") << QStringLiteral("5") << 4;
    QTest::newRow("16 selects COM16") << QStringLiteral("16") << 15;
    QTest::newRow("0 selects nothing") << QStringLiteral("0") << -1;
    QTest::newRow("damaged value selects nothing") << QStringLiteral("COM5") << -1;
    QTest::newRow("out of range selects nothing") << QStringLiteral("40") << -1;
}

void TestSettingsDialog::load_selectsSavedPort()
{
    QFETCH(QString, stored);
    QFETCH(int, index);
    // A null text stores nothing, so that row runs with no setting at all.
    if (!stored.isNull())
        StoreCommPort(stored);
    openDialog();
    QCOMPARE(cbComm()->currentIndex(), index);
}

// COM5, index 4, is chosen over the saved COM2. Only the chosen instrument gets a request, and the
// other at COM9 gets none.
void TestSettingsDialog::ok_writesChoiceAndSearchesThere()
{
    EmulatedInstrument &chosen = addInstrument(5);
    EmulatedInstrument &other = addInstrument(9);
    StoreCommPort(QStringLiteral("2"));
    openDialog();
    cbComm()->setCurrentIndex(4);
    QTest::mouseClick(button(QStringLiteral("cmdOK")), Qt::LeftButton);

    QCOMPARE(StoredCommPort(), QStringLiteral("5"));
    QCOMPARE(m_view.calls, QStringList{QStringLiteral("Quenor - connected on COM5")});
    QVERIFY(m_link->isOpen());
    QCOMPARE(chosen.model.requests().size(), 1);
    QCOMPARE(other.model.requests().size(), 0);
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    QVERIFY(!m_dialog->isVisible());
}

// With nothing selected, OK falls back to scanning and finds the only instrument, on COM9.
void TestSettingsDialog::ok_withoutChoice_scansAllPorts()
{
    addInstrument(9);
    StoreCommPort(QStringLiteral("0"));
    openDialog();
    QCOMPARE(cbComm()->currentIndex(), -1);
    QTest::mouseClick(button(QStringLiteral("cmdOK")), Qt::LeftButton);

    QCOMPARE(StoredCommPort(), QStringLiteral("9"));
    QCOMPARE(m_view.calls, QStringList{QStringLiteral("Quenor - connected on COM9")});
    QVERIFY(!m_dialog->isVisible());
}

// Cancel keeps the saved COM2, even though COM4 was selected and has an instrument.
void TestSettingsDialog::cancel_writesNothing()
{
    EmulatedInstrument &instrument = addInstrument(4);
    StoreCommPort(QStringLiteral("2"));
    openDialog();
    cbComm()->setCurrentIndex(3);
    QTest::mouseClick(button(QStringLiteral("cmdCancel")), Qt::LeftButton);

    QCOMPARE(StoredCommPort(), QStringLiteral("2"));
    QVERIFY(m_view.calls.isEmpty());
    QCOMPARE(instrument.model.requests().size(), 0);
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
    QVERIFY(!m_dialog->isVisible());
}

void TestSettingsDialog::findDevice_afterFailedSavedPort_findsAndSelects()
{
    EmulatedInstrument &instrument = addInstrument(5);
    StoreCommPort(QStringLiteral("3"));
    openDialog();
    // OK tries only the saved COM3, which has nothing on it, so the instrument on COM5 is never
    // asked.
    QTest::mouseClick(button(QStringLiteral("cmdOK")), Qt::LeftButton);
    QCOMPARE(m_view.calls, QStringList{ConnectionView::notConnectedCaption()});
    QCOMPARE(instrument.model.requests().size(), 0);
    QCOMPARE(StoredCommPort(), QStringLiteral("3"));

    openDialog();
    QPushButton *find = button(QStringLiteral("cmdFindDevice"));
    QString captionWhileSearching;
    bool enabledWhileSearching = true;
    // Records the button's state at the moment the instrument sees a request, that is, in the
    // middle of the search.
    connect(&instrument.pty, &PtyInstrument::requestReceived, this, [&] {
        captionWhileSearching = find->text();
        enabledWhileSearching = find->isEnabled();
    });
    QTest::mouseClick(find, Qt::LeftButton);

    QCOMPARE(captionWhileSearching, QStringLiteral("Looking for Device..."));
    QVERIFY(!enabledWhileSearching);
    QCOMPARE(find->text(), QStringLiteral("Find Device"));
    QVERIFY(find->isEnabled());
    QCOMPARE(StoredCommPort(), QStringLiteral("5"));
    QCOMPARE(cbComm()->currentIndex(), 4);
    QCOMPARE(m_view.caption, QStringLiteral("Quenor - connected on COM5"));
    QVERIFY(m_dialogs.shown().isEmpty());
    QVERIFY(m_dialog->isVisible());

    // Cancel keeps what the search found.
    QTest::mouseClick(button(QStringLiteral("cmdCancel")), Qt::LeftButton);
    QCOMPARE(StoredCommPort(), QStringLiteral("5"));
    QVERIFY(m_link->isOpen());
    QCOMPARE(m_view.caption, QStringLiteral("Quenor - connected on COM5"));
}

void TestSettingsDialog::findDevice_nothingFound_tellsTheUser()
{
    StoreCommPort(QStringLiteral("7"));
    openDialog();
    QPushButton *find = button(QStringLiteral("cmdFindDevice"));
    QString captionAtMessage;
    // Captures the button text at the moment the failure message appears.
    m_dialogs.onShown = [&](const ScriptedDialogs::Shown &) {
        captionAtMessage = find->text();
    };
    QTest::mouseClick(find, Qt::LeftButton);

    QCOMPARE(m_dialogs.shown().size(), 1);
    const ScriptedDialogs::Shown &shown = m_dialogs.last();
    QCOMPARE(shown.kind, ScriptedDialogs::Kind::Message);
    QCOMPARE(shown.title, QStringLiteral("Find Device"));
    QCOMPARE(shown.text, QStringLiteral("Device couldn't be found."));
    QCOMPARE(shown.icon, Dialogs::Icon::Critical);
    QCOMPARE(shown.buttons, Dialogs::Buttons::Ok);
    QCOMPARE(captionAtMessage, QStringLiteral("Looking for Device..."));

    QCOMPARE(find->text(), QStringLiteral("Find Device"));
    QVERIFY(find->isEnabled());
    // A failed search stores "0", while the combo keeps showing COM7.
    QCOMPARE(StoredCommPort(), QStringLiteral("0"));
    QCOMPARE(cbComm()->currentIndex(), 6); // the selection is left as it was
    QCOMPARE(m_view.calls, QStringList{ConnectionView::notConnectedCaption()});
}

void TestSettingsDialog::useShortPeriod()
{
    m_link = std::make_unique<SerialLink>(SilentSearchPeriod);
    m_link->applyLineSettings();
}

void TestSettingsDialog::tryToInterrupt(int otherIndex)
{
    // Checks that all three buttons and the combo are disabled first, then tries each action
    // anyway.
    for (const char *name : {"cmdOK", "cmdCancel", "cmdFindDevice"})
        QVERIFY2(!button(QLatin1StringView(name))->isEnabled(), name);
    QVERIFY(!cbComm()->isEnabled());

    cbComm()->setCurrentIndex(otherIndex);
    QTest::mouseClick(button(QStringLiteral("cmdOK")), Qt::LeftButton);
    QTest::mouseClick(button(QStringLiteral("cmdCancel")), Qt::LeftButton);
    QTest::mouseClick(button(QStringLiteral("cmdFindDevice")), Qt::LeftButton);
    QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
    QTest::keyClick(m_dialog.get(), Qt::Key_Return);
    // close() returns false when the dialog refuses to close.
    QVERIFY(!m_dialog->close());
    QDialog &dialog = *m_dialog;
    dialog.accept();
    dialog.reject();
    RecordingView secondView;
    // A second search on the same link must neither report to this view nor show anything.
    ConnectDevice(*m_link, secondView);

    QVERIFY(m_dialog->isVisible());
    QVERIFY(secondView.calls.isEmpty());
    QVERIFY(m_dialogs.shown().isEmpty());
}

// COM2 answers, COM3 never does, and the saved COM4 has nothing. The interruption happens on
// COM3's first request.
void TestSettingsDialog::findDevice_okCancelCloseAndSearchDuringScan_ignored()
{
    addInstrument(2);
    EmulatedInstrument &silent = addInstrument(3, true);
    StoreCommPort(QStringLiteral("4"));
    useShortPeriod();
    openDialog();

    // While COM3 is probed, COM2 is picked and OK pressed, and more.
    bool tried = false;
    connect(&silent.pty, &PtyInstrument::requestReceived, m_dialog.get(), [&] {
        // The exchange makes the interruption run only once, although the silent port receives
        // several requests.
        if (!std::exchange(tried, true))
            tryToInterrupt(1);
    });
    QTest::mouseClick(button(QStringLiteral("cmdFindDevice")), Qt::LeftButton);

    QVERIFY(tried);
    QCOMPARE(m_view.calls, QStringList{QStringLiteral("Quenor - connected on COM2")});
    QCOMPARE(StoredCommPort(), QStringLiteral("2"));
    QVERIFY(m_link->isOpen());
    QCOMPARE(m_link->portNumber(), 2);
    // The count is awaited with QTRY, since requests to the silent port may still be arriving.
    QTRY_COMPARE(silent.model.requests().size(), 6);
    QVERIFY(m_dialog->isVisible());
    // Index 1 is COM2, the port that was found.
    QCOMPARE(cbComm()->currentIndex(), 1);
    for (const char *name : {"cmdOK", "cmdCancel", "cmdFindDevice"})
        QVERIFY2(button(QLatin1StringView(name))->isEnabled(), name);
    QVERIFY(cbComm()->isEnabled());
    QCOMPARE(button(QStringLiteral("cmdFindDevice"))->text(), QStringLiteral("Find Device"));

    // The dialog works as before once the search has ended.
    QTest::mouseClick(button(QStringLiteral("cmdCancel")), Qt::LeftButton);
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
}

// The search started by OK on the silent COM3 fails. The choice made at OK is still stored, rather
// than the COM2 picked during the search.
void TestSettingsDialog::ok_cancelCloseAndSearchDuringItsSearch_ignored()
{
    EmulatedInstrument &other = addInstrument(2);
    EmulatedInstrument &silent = addInstrument(3, true);
    StoreCommPort(QStringLiteral("1"));
    useShortPeriod();
    openDialog();
    cbComm()->setCurrentIndex(2);

    bool tried = false;
    connect(&silent.pty, &PtyInstrument::requestReceived, m_dialog.get(), [&] {
        if (!std::exchange(tried, true))
            tryToInterrupt(1);
    });
    QTest::mouseClick(button(QStringLiteral("cmdOK")), Qt::LeftButton);

    QVERIFY(tried);
    QCOMPARE(m_view.calls, QStringList{ConnectionView::notConnectedCaption()});
    QCOMPARE(StoredCommPort(), QStringLiteral("3"));
    QVERIFY(!m_link->isOpen());
    QTRY_COMPARE(silent.model.requests().size(), 6);
    // Picking COM2 mid-search sends nothing to it.
    QVERIFY(other.model.requests().isEmpty());
    QVERIFY(!m_dialog->isVisible());
    // OK still ends in Accepted, even though the connection failed.
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
}

QTEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
