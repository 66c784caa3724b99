#pragma once

#include "EmulatedInstrument.h"
#include "FailedSave.h"
#include "FileBytes.h"
#include "IsolatedPorts.h"
#include "MainWindowFixture.h"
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

// The main window loaded from SampleStore(), connected to instrument on COM1,
// with the instrument's record of requests emptied.
inline std::unique_ptr<MainWindowFixture> ConnectedWindow(EmulatedInstrument &instrument,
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

// The request line of a byte read, as the instrument records it: "!125,2258".
inline QByteArray ReadRequest(int address)
{
    return QString::asprintf("!125,%04X", unsigned(address)).toLatin1();
}
