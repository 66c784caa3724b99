#include "AppFixture.h"
#include "FileBytes.h"
#include "IsolatedPorts.h"
#include "MainWindowFixture.h"
#include "device/DeviceMemory.h"
#include "device/SerialLink.h"
#include "device/core/MemoryMap.h"
#include "emulator/InstrumentModel.h"
#include "store/StoreFile.h"
#include "store/StoreHelpers.h"
#include "ui/AppSettings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <memory>

#include <windows.h>

using namespace Qt::StringLiterals;

namespace {

// ms: the program's own reply period where the instrument answers; short where
// the search waits for the silent port.
constexpr int AnsweringPeriod = 1000;
constexpr int SearchPeriod = 300;

// The instrument behind COM3 as the test knows it: the same model, seeded from
// the same file, as the emulator serving the port. The memory it holds is what
// the emulator holds until a test sends something.
const InstrumentModel &Seeded()
{
    static const InstrumentModel model = [] {
        InstrumentModel seeded;
        if (!seeded.seedFromIni(QStringLiteral(QUENOR_INSTRUMENT_SEED)))
            qFatal("cannot read %s", QUENOR_INSTRUMENT_SEED);
        return seeded;
    }();
    return model;
}

// The main window with the ports of the Wine prefix: COM3 and COM4 under their
// own names, every other port a path that does not exist.
std::unique_ptr<MainWindowFixture> Window(int period, const QString &savedPort = {})
{
    return std::make_unique<MainWindowFixture>(
        SampleStore(),
        [&] {
            MapPort(3, u"COM3"_s);
            MapPort(4, u"COM4"_s);
            if (!savedPort.isEmpty())
                AppSettings::Open().setValue(AppSettings::CommPort, savedPort);
        },
        period);
}

QByteArray StoreFile(const MainWindowFixture &f)
{
    return FileBytes(StoreFileName(WithTrailingSeparator(f.folder())));
}

// Ctrl+Shift and key as the keyboard types them: through the system's input
// queue to the window in front, as WM_KEYDOWN and WM_KEYUP with the virtual key.
void TypeCtrlShift(WORD key)
{
    const WORD keys[] = {VK_CONTROL, VK_SHIFT, key};
    INPUT inputs[6] = {};
    for (int i = 0; i < 3; ++i) {
        inputs[i].type = INPUT_KEYBOARD;
        inputs[i].ki.wVk = keys[i];
        inputs[5 - i].type = INPUT_KEYBOARD;
        inputs[5 - i].ki.wVk = keys[i];
        inputs[5 - i].ki.dwFlags = KEYEVENTF_KEYUP;
    }
    SendInput(6, inputs, sizeof(INPUT));
}

} // namespace

// The Windows build's serial path, under Wine, against the instrument emulator
// of the Linux side: COM3 leads to quenor-emulator seeded with the demo store,
// COM4 to a silent one (scripts/wine-instruments.sh links them in). The search,
// the transfers and the link's waits all run through the real QSerialPort.
class TestComPort : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void search_findsTheInstrumentOnCom3();
    void readProgram_bytesOfTheInstrument_data();
    void readProgram_bytesOfTheInstrument();
    void sendProgram_instrumentHoldsEveryByte();
    void silentInstrument_changesNothing();
    void console_ctrlShiftSOnTheKeyboard_showsTheInstrumentsReply();
    void console_otherLayouts_theVirtualKeyOfSCounts_data();
    void console_otherLayouts_theVirtualKeyOfSCounts();
};

void TestComPort::init()
{
    QStandardPaths::setTestModeEnabled(true);
    AppSettings::Open().clear();
}

void TestComPort::search_findsTheInstrumentOnCom3()
{
    // No port saved: all sixteen are asked; the silent one answers nothing.
    auto f = Window(SearchPeriod);
    QCOMPARE(f->window().windowTitle(), u"Quenor - connected on COM3"_s);
    QCOMPARE(AppSettings::Open().value(AppSettings::CommPort).toString(), u"3"_s);
    QVERIFY(f->window().link().isOpen());
    QCOMPARE(f->window().link().portNumber(), 3);
    QVERIFY(f->find<QPushButton>("cmdReadProgram")->isEnabled());
}

void TestComPort::readProgram_bytesOfTheInstrument_data()
{
    QTest::addColumn<int>("program");
    QTest::newRow("LM program 1") << 1;
    QTest::newRow("EM program 4") << 4;
}

void TestComPort::readProgram_bytesOfTheInstrument()
{
    QFETCH(int, program);
    auto f = Window(AnsweringPeriod, u"3"_s);
    QCOMPARE(f->window().windowTitle(), u"Quenor - connected on COM3"_s);
    f->showProgram(program);

    f->click("cmdReadProgram");

    QVERIFY(f->dialogs().shown().isEmpty());
    const ProgramRecord expected =
        DecodeProgram(Seeded().bytesAt(InstrumentModel::programAddress(program), ProgramBytes));
    ProgramStore saved;
    LoadStore(saved, f->folder());
    QCOMPARE(saved.Programs[program], expected);
    // Byte for byte, the memory the read went through.
    const QByteArray read = EncodeProgram(saved.Programs[program]);
    const QByteArray memory =
        Seeded().bytesAt(InstrumentModel::programAddress(program), ProgramBytes);
    for (const int offset : ProgramReadOffsets(expected.Type == 0))
        QVERIFY2(read[offset] == memory[offset], qPrintable(u"offset %1"_s.arg(offset)));
}

void TestComPort::sendProgram_instrumentHoldsEveryByte()
{
    auto f = Window(AnsweringPeriod, u"3"_s);
    const int program = 9; // unnamed on the instrument
    f->showProgram(program);
    ProgramRecord &local = f->store().Programs[program];
    local = f->store().Programs[1];
    local.Name = FitName("Sent by Wine", false);
    local.Vials[20] = Step(9, 5, 1, 7, 7, 50);
    const QByteArray sent = EncodeProgram(local);

    f->dialogs().answer(Dialogs::Answer::Yes);
    f->click("cmdSendProgram");
    QCOMPARE(f->dialogs().shown().size(), 1); // the question, no message

    // Read back over the same port, every byte the send wrote.
    SerialLink &link = f->window().link();
    const int base = ProgramBase(program);
    for (const int offset : ProgramSendOffsets()) {
        bool confirmed = false;
        const int value = ReadMemory(link, base + offset, &confirmed);
        QVERIFY2(confirmed, qPrintable(u"offset %1"_s.arg(offset)));
        QCOMPARE(value, int(quint8(sent[offset])));
    }
    ProgramStore saved;
    LoadStore(saved, f->folder());
    QCOMPARE(saved.Programs[program].Name, FitName("Sent by Wine", false));
}

void TestComPort::silentInstrument_changesNothing()
{
    auto f = Window(AnsweringPeriod, u"3"_s);
    QCOMPARE(f->window().windowTitle(), u"Quenor - connected on COM3"_s);
    // The same window, its link moved to the silent instrument on COM4.
    SerialLink &link = f->window().link();
    link.ClosePort();
    link.setPortNumber(4);
    QVERIFY(link.OpenPort());
    f->showProgram(2);
    const ProgramStore before = f->store();
    const QByteArray file = StoreFile(*f);

    f->click("cmdReadProgram");

    QCOMPARE(f->dialogs().shown().size(), 1);
    QCOMPARE(f->dialogs().last().title, u"Read Program from Quenor"_s);
    QVERIFY2(f->dialogs().last().text.startsWith(
                 u"Program02 could not be read: the Quenor did not answer correctly."_s),
             qPrintable(f->dialogs().last().text));
    QCOMPARE(f->store().Programs, before.Programs);
    QCOMPARE(StoreFile(*f), file);
}

// Typed for real on the tabs (the test runs on the windows platform, with a
// window of its own on an X server): the console asks for a command and shows
// the instrument's raw reply.
void TestComPort::console_ctrlShiftSOnTheKeyboard_showsTheInstrumentsReply()
{
    auto f = Window(AnsweringPeriod, u"3"_s);
    QCOMPARE(f->window().windowTitle(), u"Quenor - connected on COM3"_s);
    f->clickTab(1);
    QTabBar *tabs = f->find<QTabWidget>("SSTab1")->tabBar();
    QTRY_COMPARE(QApplication::focusWidget(), tabs);
    QTRY_VERIFY(f->window().isActiveWindow());
    f->dialogs().answerText(u"F1"_s);

    TypeCtrlShift('S');

    QTRY_COMPARE(f->dialogs().shown().size(), 2);
    QCOMPARE(f->dialogs().shown().first().title, u"Input Service Command"_s);
    QCOMPARE(f->dialogs().last().title, u"Quenor"_s);
    QCOMPARE(f->dialogs().last().text, u"Response: ?1F1,4173-528"_s);
}

void TestComPort::console_otherLayouts_theVirtualKeyOfSCounts_data()
{
    // What Windows reports for the S key and the A key of a Russian layout: the
    // layout's Cyrillic letter, and the virtual key of the US place.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("virtualKey");
    QTest::addColumn<bool>("opens");
    QTest::newRow("the S key gives Cyrillic Yeru") << 0x042B << 0x53 << true;
    QTest::newRow("the A key gives Cyrillic Ef") << 0x0424 << 0x41 << false;
}

void TestComPort::console_otherLayouts_theVirtualKeyOfSCounts()
{
    QFETCH(int, key);
    QFETCH(int, virtualKey);
    QFETCH(bool, opens);
    auto f = Window(AnsweringPeriod, u"3"_s);
    f->clickTab(0);
    QTabBar *tabs = f->find<QTabWidget>("SSTab1")->tabBar();
    QTRY_COMPARE(QApplication::focusWidget(), tabs);
    if (opens)
        f->dialogs().answerText(QString());

    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier | Qt::ShiftModifier, 0,
                    quint32(virtualKey), 0, QString(QChar(0x13)));
    QApplication::sendEvent(tabs, &press);

    QCOMPARE(f->dialogs().shown().size(), opens ? 1 : 0);
}

QTEST_MAIN(TestComPort)
#include "tst_comport.moc"
