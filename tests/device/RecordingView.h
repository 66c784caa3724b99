/*
 * Stands in for the connection view in tests: each show call sets caption and transfersEnabled,
 * then appends the caption to calls, so a test can check what a search showed and in what order.
 */
#pragma once

#include "device/ConnectionView.h"

#include <QStringList>

// A connection view that remembers what the search showed.
class RecordingView final : public ConnectionView
{
public:
    void showConnected(int port) override
    {
        caption = connectedCaption(port);
        transfersEnabled = true;
        calls.append(caption);
    }
    void showNotConnected() override
    {
        caption = notConnectedCaption();
        transfersEnabled = false;
        calls.append(caption);
    }

    QString caption = QStringLiteral("Quenor");
    bool transfersEnabled = true;
    QStringList calls;
};
