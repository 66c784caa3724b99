// quenor-emulator: serves a model of the instrument on a pseudo-terminal, so
// that Quenor can be tried and tested without an instrument.

#include "InstrumentModel.h"
#include "PtyInstrument.h"
#include "store/Win1252.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The signal handler writes to end 1; a notifier in the event loop reads end 0.
int SignalPipe[2] = {-1, -1};

extern "C" void OnStopSignal(int)
{
    const char byte = 1;
    // Only write() is called in the handler; its result is ignored, as nothing could be done about
    // a failure there.
    [[maybe_unused]] const ssize_t n = ::write(SignalPipe[1], &byte, 1);
}

// SIGINT and SIGTERM end the event loop from the loop itself, so that the
// program leaves through its normal clean-up (closing the pty, removing the
// link) rather than from inside a signal handler.
bool QuitOnStopSignals(QCoreApplication &app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, SignalPipe) != 0)
        return false;
    auto *notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        char byte = 0;
        [[maybe_unused]] const ssize_t n = ::read(SignalPipe[0], &byte, 1);
        // After the first signal the notifier is disabled, so later signals do not call quit
        // again.
        notifier->setEnabled(false);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART restarts system calls interrupted by the signal instead of failing them with
    // EINTR.
    action.sa_flags = SA_RESTART;
    // False if either handler cannot be installed; main then exits.
    return ::sigaction(SIGINT, &action, nullptr) == 0 &&
           ::sigaction(SIGTERM, &action, nullptr) == 0;
}

void Print(FILE *stream, const QString &text)
{
    std::fputs(qPrintable(text + u'\n'), stream);
    // Each line is flushed so that a program reading the output through a pipe sees it at once.
    std::fflush(stream);
}

// A symbolic link at linkPath to target. An old link there (left by a run that
// was killed) is replaced; anything else is never overwritten.
bool CreateLink(const QString &target, const QString &linkPath, QString &error)
{
    const QFileInfo existing(linkPath);
    // isSymLink is checked before exists(), which follows the link and is false for a link whose
    // target is gone.
    if (existing.isSymLink()) {
        if (!QFile::remove(linkPath)) {
            error = u"cannot replace the old link "_s + linkPath;
            return false;
        }
    } else if (existing.exists()) {
        error = linkPath + u" exists and is not a link; it is left alone"_s;
        return false;
    }
    if (!QFile::link(target, linkPath)) {
        error = u"cannot create the link "_s + linkPath;
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"quenor-emulator"_s);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Serves a model of the Quenor instrument on a pseudo-terminal and prints its path.\n"
        "Point Quenor's port at that path (or at the --link path) to use it like an "
        "instrument.\nSIGINT or SIGTERM end it."_s);
    parser.addHelpOption();
    const QCommandLineOption seedOption(
        u"seed"_s, u"Fills the instrument's memory with the programs and reagents of <ini>."_s,
        u"ini"_s);
    const QCommandLineOption paceOption(
        u"pace"_s, u"Paces both directions at 9600 baud, as a real serial line."_s);
    const QCommandLineOption linkOption(
        u"link"_s, u"Also creates a symbolic link at <path> to the pty (removed at the end)."_s,
        u"path"_s);
    const QCommandLineOption silentOption(u"silent"_s, u"The instrument never answers."_s);
    const QCommandLineOption echoOption(u"echo"_s,
                                        u"The instrument echoes each request before replying."_s);
    const QCommandLineOption identityOption(
        u"identity"_s, u"The identity the instrument reports (default 4173-528)."_s, u"text"_s);
    const QCommandLineOption delayOption(u"delay"_s, u"Waits <ms> before every reply."_s, u"ms"_s);
    const QCommandLineOption noiseOption(
        u"noise"_s, u"Sends line noise (a stray CR, LF and a false \"?\") before each reply."_s);
    const QCommandLineOption garbleOption(
        u"garble"_s, u"The next <n> memory replies carry a garbled value."_s, u"n"_s);
    const QCommandLineOption wrongAddressOption(
        u"wrong-address"_s, u"The next <n> memory replies echo another address."_s, u"n"_s);
    const QCommandLineOption wrongValueOption(
        u"wrong-value"_s,
        u"The next <n> write replies echo another value (the byte is stored correctly)."_s, u"n"_s);
    const QCommandLineOption answerAfterOption(
        u"answer-after-resends"_s,
        u"Answers a request only once it has been resent <n> times in a row."_s, u"n"_s);
    const QCommandLineOption silentAfterOption(
        u"silent-after"_s,
        u"Answers the first <n> transactions (a resent request counts once), then nothing more."_s,
        u"n"_s);
    const QCommandLineOption vanishAfterOption(
        u"vanish-after"_s,
        u"Answers the first <n> transactions; the next one makes the port vanish, as when a "
        "cable is pulled."_s,
        u"n"_s);
    const QCommandLineOption verboseOption(u"verbose"_s, u"Prints every request received."_s);
    parser.addOptions({seedOption, paceOption, linkOption, silentOption, echoOption, identityOption,
                       delayOption, noiseOption, garbleOption, wrongAddressOption, wrongValueOption,
                       answerAfterOption, silentAfterOption, vanishAfterOption, verboseOption});
    // process itself ends the program for --help and unknown options.
    parser.process(app);
    if (!parser.positionalArguments().isEmpty()) {
        Print(stderr, u"quenor-emulator: unexpected argument "_s + parser.positionalArguments()[0]);
        return 1;
    }

    InstrumentModel model;
    // A seed that cannot be read ends the run before anything else is set up.
    if (parser.isSet(seedOption) && !model.seedFromIni(parser.value(seedOption))) {
        Print(stderr, u"quenor-emulator: cannot read "_s + parser.value(seedOption));
        return 1;
    }
    model.faults.silent = parser.isSet(silentOption);
    model.faults.echoRequest = parser.isSet(echoOption);
    if (parser.isSet(identityOption))
        model.faults.identity = ToWin1252(parser.value(identityOption));
    model.faults.garbageBeforeReply = parser.isSet(noiseOption);
    int delay = 0;
    int vanishAfter = -1;
    const struct
    {
        const QCommandLineOption &option;
        int *value;
        // The option counts resends while answerFromArrival counts arrivals, so
        // --answer-after-resends 2 becomes 3 and a request is answered on its third arrival.
        int offset; // added to the number given
    } counts[] = {
        {delayOption, &delay, 0},
        {garbleOption, &model.faults.garbledValueReplies, 0},
        {wrongAddressOption, &model.faults.wrongAddressReplies, 0},
        {wrongValueOption, &model.faults.wrongValueReplies, 0},
        {answerAfterOption, &model.faults.answerFromArrival, 1},
        {silentAfterOption, &model.faults.silentAfterTransactions, 0},
        {vanishAfterOption, &vanishAfter, 0},
    };
    for (const auto &count : counts) {
        if (!parser.isSet(count.option))
            continue;
        bool ok = false;
        const int value = parser.value(count.option).toInt(&ok);
        // Negative numbers and non-numbers are rejected, so -1 (no limit, never vanish) is only
        // ever a default.
        if (!ok || value < 0) {
            Print(stderr, u"quenor-emulator: --"_s + count.option.names().constFirst() +
                              u" needs a whole number of 0 or more"_s);
            return 1;
        }
        *count.value = value + count.offset;
    }

    // Installed before the pty is opened, so a failure here has nothing to close.
    if (!QuitOnStopSignals(app)) {
        Print(stderr, u"quenor-emulator: cannot handle SIGINT and SIGTERM"_s);
        return 1;
    }

    PtyInstrument pty(model);
    pty.setPaced(parser.isSet(paceOption));
    pty.setReplyDelay(delay);
    pty.setVanishAfter(vanishAfter);
    // The pacing, delay and vanish settings are applied before the pty opens.
    if (!pty.open()) {
        Print(stderr, u"quenor-emulator: cannot open a pseudo-terminal"_s);
        return 1;
    }
    // The link is made after open because it points at the pty's slave path, known only then.
    const QString linkPath = parser.value(linkOption);
    if (!linkPath.isEmpty()) {
        QString error;
        if (!CreateLink(pty.portPath(), linkPath, error)) {
            Print(stderr, u"quenor-emulator: "_s + error);
            return 1;
        }
    }
    if (parser.isSet(verboseOption)) {
        QObject::connect(&pty, &PtyInstrument::requestReceived, &app,
                         [](const QByteArray &line) { Print(stdout, FromWin1252(line)); });
    }

    Print(stdout, u"Quenor emulator on "_s + pty.portPath());
    if (!linkPath.isEmpty())
        Print(stdout, u"Linked as "_s + linkPath);

    // Returns once SIGINT or SIGTERM has quit the loop.
    const int result = QCoreApplication::exec();

    // Remove the link only while it is still ours: another run may have taken the name.
    if (!linkPath.isEmpty() && QFileInfo(linkPath).symLinkTarget() == pty.portPath())
        QFile::remove(linkPath);
    // Closes the pty before main returns; the destructor's closeAll then finds nothing open.
    pty.vanish();
    return result;
}
