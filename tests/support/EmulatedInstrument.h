#pragma once

#include "IsolatedPorts.h"
#include "emulator/InstrumentModel.h"
#include "emulator/PtyInstrument.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

// An instrument model served on a pty of its own (Unix): tests reach it
// through the program's real serial port, seed it and set its faults through
// model, and shape its line through pty.
struct EmulatedInstrument
{
    InstrumentModel model;
    PtyInstrument pty{model};

    bool open() { return pty.open(); }
    QString path() const { return pty.portPath(); }
};

// The instruments of a test, each on a port of its own.
class EmulatedInstruments
{
public:
    // An instrument on port, answering with identity; silent when asked.
    EmulatedInstrument &add(int port, const QByteArray &identity = "4173-528", bool silent = false)
    {
        auto instrument = std::make_unique<EmulatedInstrument>();
        instrument->model.faults.identity = identity;
        instrument->model.faults.silent = silent;
        if (!instrument->open())
            qFatal("cannot open a pty");
        MapPort(port, instrument->path());
        m_instruments.push_back(std::move(instrument));
        return *m_instruments.back();
    }
    void clear() { m_instruments.clear(); }
    const std::vector<std::unique_ptr<EmulatedInstrument>> &all() const { return m_instruments; }
    EmulatedInstrument &last() { return *m_instruments.back(); }

private:
    std::vector<std::unique_ptr<EmulatedInstrument>> m_instruments;
};
