#pragma once

#include "device/core/CommandTransaction.h"
#include "device/core/MemoryRules.h"
#include "emulator/InstrumentModel.h"

// Runs command transactions against an instrument model in the same thread,
// with the transaction's own framing, reply assembly and resend rule: each
// resend reaches the model at once, so a test of thousands of transactions
// takes no waiting.
struct ModelLink
{
    InstrumentModel &model;
    // Transactions run before the port is gone (-1: never): from then on a
    // command cannot be run at all.
    int goneAfter = -1;
    int transactions = 0;

    RunCommand run()
    {
        return [this](const QByteArray &command) {
            if (goneAfter >= 0 && transactions >= goneAfter)
                return QByteArray();
            ++transactions;
            CommandTransaction transaction;
            QByteArray line = transaction.start(command);
            while (!line.isEmpty()) {
                if (transaction.received(model.receive(line)))
                    break;
                line = transaction.tick();
            }
            return transaction.replyText();
        };
    }
};
