#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

const QString Program = QStringLiteral(QUENOR_EMULATOR_PROGRAM);
const QString SeedFile = QStringLiteral(QUENOR_EMULATOR_TEST_DATA "/Seed.ini");
constexpr int Patience = 5000; // ms; never reached when all is well

// The program as a person starts it, reporting the pty it serves.
class Emulator
{
public:
    explicit Emulator(const QStringList &arguments)
    {
        process.start(Program, arguments);
        process.waitForStarted(Patience);
    }
    ~Emulator()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(Patience);
        }
    }

    // The next line the program prints, without its line end.
    QString nextLine()
    {
        QElapsedTimer clock;
        clock.start();
        while (!process.canReadLine() && clock.elapsed() < Patience &&
               process.state() == QProcess::Running)
            process.waitForReadyRead(100);
        return QString::fromLocal8Bit(process.readLine()).trimmed();
    }

    QProcess process;
};

// What the program prints for --help, ending with success; empty otherwise.
QByteArray Help()
{
    QProcess process;
    process.start(Program, {u"--help"_s});
    if (!process.waitForFinished(Patience) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

// One request and what came back over a serial port opened on path, up to the
// CR that ends a reply; empty when nothing came within waitMs.
QByteArray Exchange(const QString &path, const QByteArray &request, int waitMs = Patience)
{
    QSerialPort port(path);
    port.setBaudRate(QSerialPort::Baud9600);
    if (!port.open(QIODevice::ReadWrite))
        return "cannot open " + path.toLocal8Bit();
    port.write(request);
    port.waitForBytesWritten(waitMs);
    QByteArray reply;
    QElapsedTimer clock;
    clock.start();
    while (!(reply.contains('?') && reply.endsWith('\r')) && clock.elapsed() < waitMs) {
        if (port.waitForReadyRead(20))
            reply += port.readAll();
    }
    return reply;
}

} // namespace

// quenor-emulator run as a separate process, as a person runs it.
class EmulatorProgramTest : public QObject
{
    Q_OBJECT

private slots:
    void help_describesTheOptions();
    void help_describesEverySwitchTheReadmeNames();
    void serve_answersSeededMemoryAndEndsCleanlyOnSignal_data();
    void serve_answersSeededMemoryAndEndsCleanlyOnSignal();
    void options_changeHowTheInstrumentAnswers_data();
    void options_changeHowTheInstrumentAnswers();
    void faultCountNotANumber_failsWithMessage();
    void unreadableSeed_failsWithMessage();
    void linkOverAFile_failsAndLeavesTheFile();
};

void EmulatorProgramTest::help_describesTheOptions()
{
    const QByteArray help = Help();
    QVERIFY(!help.isEmpty());
    for (const char *option : {"--seed", "--pace", "--link", "--silent", "--identity", "--echo",
                               "--delay", "--noise", "--garble", "--wrong-address", "--wrong-value",
                               "--answer-after-resends", "--silent-after", "--vanish-after"})
        QVERIFY2(help.contains(option), option);
}

// The switches the README's section on the emulator names (its table of
// faults among them) stay true to the program, whose --help is also its
// manual page.
void EmulatorProgramTest::help_describesEverySwitchTheReadmeNames()
{
    const QString help = QString::fromLocal8Bit(Help());
    QVERIFY(!help.isEmpty());
    QFile readme(QStringLiteral(QUENOR_README));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    // The section on trying Quenor with the emulator, up to the next section.
    const QString readmeText = QString::fromUtf8(readme.readAll());
    const qsizetype from = readmeText.indexOf(u"## Trying it without an instrument"_s);
    QVERIFY(from >= 0);
    const QString text = readmeText.mid(from, readmeText.indexOf(u"\n## "_s, from + 1) - from);
    static const QRegularExpression switchInCode(u"`(--[a-z][a-z-]*)[ `]"_s);
    QStringList named;
    for (const QRegularExpressionMatch &match : switchInCode.globalMatch(text))
        named.append(match.captured(1));
    named.removeDuplicates();
    // "--seed", "--link", the fault table and more: the README does name them.
    QVERIFY2(named.size() >= 8, qPrintable(named.join(u' ')));
    for (const QString &option : named) {
        const QRegularExpression inHelp(u"\\s"_s + QRegularExpression::escape(option) +
                                        u"[\\s,]"_s);
        QVERIFY2(inHelp.match(help).hasMatch(), qPrintable(option));
    }
}

void EmulatorProgramTest::serve_answersSeededMemoryAndEndsCleanlyOnSignal_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void EmulatorProgramTest::serve_answersSeededMemoryAndEndsCleanlyOnSignal()
{
    QFETCH(int, signal);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString link = folder.filePath(u"COM1"_s);
    // A link left behind by a run that was killed is replaced.
    QVERIFY(QFile::link(folder.filePath(u"gone"_s), link));
    Emulator emulator({u"--seed"_s, SeedFile, u"--link"_s, link});

    const QString line = emulator.nextLine();
    QVERIFY2(line.startsWith(u"Quenor emulator on /"_s), qPrintable(line));
    const QString pty = line.mid(QStringLiteral("Quenor emulator on ").size());
    QVERIFY(QFileInfo::exists(pty));
    QCOMPARE(QFileInfo(link).symLinkTarget(), pty);

    QCOMPARE(Exchange(pty, "!1F1\r"), "?1F1,4173-528\r"_ba);
    // Program 3 of the seed is "Biopsy fast" at 8192 + 2 * 150 = 0x212C.
    QCOMPARE(Exchange(link, "!125,212C\r"), "?125,212C,42\r"_ba);

    ::kill(pid_t(emulator.process.processId()), signal);
    QVERIFY(emulator.process.waitForFinished(Patience));
    QCOMPARE(emulator.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(emulator.process.exitCode(), 0);
    // The link is gone. (Whether the pty's path is gone cannot be asserted: another
    // process may open a pty of the same number at once.)
    QVERIFY(!QFileInfo(link).isSymLink());
}

void EmulatorProgramTest::options_changeHowTheInstrumentAnswers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    // ms: how long to wait for the reply. An answer ends the wait, so only the
    // silent rows wait it out.
    QTest::addColumn<int>("waitMs");
    const QByteArray identify = "!1F1\r";
    QTest::newRow("identity") << QStringList{u"--identity"_s, u"9999-000"_s} << identify
                              << "?1F1,9999-000\r"_ba << Patience;
    QTest::newRow("silent") << QStringList{u"--silent"_s} << identify << QByteArray() << 300;
    QTest::newRow("echo") << QStringList{u"--echo"_s} << identify << "!1F1\r?1F1,4173-528\r"_ba
                          << Patience;
    // Byte 0x212C of the seed is 0x42.
    QTest::newRow("garble: a space after the value")
        << QStringList{u"--seed"_s, SeedFile, u"--garble"_s, u"1"_s} << "!125,212C\r"_ba
        << "?125,212C,42 \r"_ba << Patience;
    QTest::newRow("wrong address: the next one")
        << QStringList{u"--seed"_s, SeedFile, u"--wrong-address"_s, u"1"_s} << "!125,212C\r"_ba
        << "?125,212D,42\r"_ba << Patience;
    QTest::newRow("wrong value: one more than written")
        << QStringList{u"--wrong-value"_s, u"1"_s} << "!126,212C,41\r"_ba
        << "?126,212C,42\r"_ba << Patience;
    QTest::newRow("answer after one resend: not the first time")
        << QStringList{u"--answer-after-resends"_s, u"1"_s} << identify << QByteArray() << 300;
    QTest::newRow("answer after one resend: the resend")
        << QStringList{u"--answer-after-resends"_s, u"1"_s} << identify + identify
        << "?1F1,4173-528\r"_ba << Patience;
    QTest::newRow("silent after one transaction")
        << QStringList{u"--silent-after"_s, u"0"_s} << identify << QByteArray() << 300;
}

void EmulatorProgramTest::options_changeHowTheInstrumentAnswers()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    QFETCH(int, waitMs);
    Emulator emulator(arguments);
    const QString line = emulator.nextLine();
    QVERIFY2(line.startsWith(u"Quenor emulator on /"_s), qPrintable(line));
    QCOMPARE(Exchange(line.mid(QStringLiteral("Quenor emulator on ").size()), request, waitMs),
             reply);
}

void EmulatorProgramTest::faultCountNotANumber_failsWithMessage()
{
    QProcess process;
    process.start(Program, {u"--garble"_s, u"many"_s});
    QVERIFY(process.waitForFinished(Patience));
    QCOMPARE(process.exitCode(), 1);
    QVERIFY(process.readAllStandardError().contains("--garble needs a whole number"));
    QVERIFY(process.readAllStandardOutput().isEmpty());
}

void EmulatorProgramTest::unreadableSeed_failsWithMessage()
{
    QTemporaryDir folder;
    QProcess process;
    process.start(Program, {u"--seed"_s, folder.filePath(u"Missing.ini"_s)});
    QVERIFY(process.waitForFinished(Patience));
    QCOMPARE(process.exitCode(), 1);
    QVERIFY(process.readAllStandardError().contains("cannot read"));
    QVERIFY(process.readAllStandardOutput().isEmpty());
}

void EmulatorProgramTest::linkOverAFile_failsAndLeavesTheFile()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"COM1"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();

    QProcess process;
    process.start(Program, {u"--link"_s, path});
    QVERIFY(process.waitForFinished(Patience));
    QCOMPARE(process.exitCode(), 1);
    QVERIFY(process.readAllStandardError().contains("not a link"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), "keep me"_ba);
}

QTEST_GUILESS_MAIN(EmulatorProgramTest)
#include "tst_emulatorprogram.moc"
