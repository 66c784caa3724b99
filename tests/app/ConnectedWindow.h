#pragma once

#include "FileBytes.h"
#include "IsolatedPorts.h"
#include "MainWindowFixture.h"
#include "emulator/InstrumentModel.h"
#include "emulator/PtyInstrument.h"
#include "store/StoreFile.h"
#include "ui/AppSettings.h"

#include <QDir>
#include <QFile>

#include <memory>

// The main window connected to an emulated instrument on COM1, and what the
// transfer tests read back from the store file and the instrument's requests.

// Reply periods: long where the instrument answers, so that a busy machine
// causes no resends; short where it is silent, so that its timeouts pass fast.
inline constexpr int AnsweringPeriod = 5000;
inline constexpr int SilentPeriod = 20;

// An instrument model served on a pty of its own; tests seed it in their own
// constructor.
struct Instrument
{
    InstrumentModel model;
    PtyInstrument pty{model};
};

// The main window loaded from SampleStore(), connected to instrument on COM1,
// with the instrument's record of requests emptied.
inline std::unique_ptr<MainWindowFixture> ConnectedWindow(Instrument &instrument,
                                                          int period = AnsweringPeriod)
{
    if (!instrument.pty.open())
        qFatal("no pty");
    auto f = std::make_unique<MainWindowFixture>(
        SampleStore(),
        [&] {
            MapPort(1, instrument.pty.portPath());
            AppSettings::Open().setValue(AppSettings::CommPort, QStringLiteral("1"));
        },
        period);
    if (f->window().windowTitle() != QStringLiteral("Quenor - connected on COM1"))
        qFatal("not connected");
    instrument.model.clearRequests();
    return f;
}

inline QByteArray StoreFileBytes(const MainWindowFixture &f)
{
    return FileBytes(StoreFileName(WithTrailingSeparator(f.folder())));
}

// The store as Quenor.ini now holds it.
inline ProgramStore ReloadedStore(const MainWindowFixture &f)
{
    ProgramStore store;
    LoadStore(store, f.folder());
    return store;
}

// How the message of a save of f's Quenor.ini that failed begins; the reason follows.
inline QString NotSavedBeginning(const MainWindowFixture &f)
{
    return QDir::toNativeSeparators(f.folder() + QStringLiteral("/Quenor.ini")) +
           QStringLiteral(" could not be saved: ");
}

// Whether shown is the message that tells, once a run, that f's history
// could not be written.
inline bool IsHistoryNotWritten(const ScriptedDialogs::Shown &shown, const MainWindowFixture &f)
{
    return shown.title == QStringLiteral("History") && shown.icon == Dialogs::Icon::Exclamation &&
           shown.text.startsWith(
               QDir::toNativeSeparators(f.folder() + QStringLiteral("/Quenor.history")) +
               QStringLiteral(" could not be written: "));
}

// The request line of a byte read, as the instrument records it: "!125,2258".
inline QByteArray ReadRequest(int address)
{
    return QString::asprintf("!125,%04X", unsigned(address)).toLatin1();
}
