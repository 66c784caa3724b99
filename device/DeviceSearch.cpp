#include "DeviceSearch.h"

#include "ConnectionView.h"
#include "PortProbe.h"
#include "SerialLink.h"

#include "store/StoreHelpers.h"
#include "ui/AppSettings.h"

#include <QEventLoop>
#include <QScopeGuard>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Set while a search runs; there is one user-interface thread and one link.
bool searching = false;

// Probes the ports side by side and returns the highest that identified
// itself as the instrument, 0 when none did. Returns when every probe has its
// answer or has timed out; once the application is exiting, at once.
int ProbePorts(const QList<int> &ports, int timerPeriodMs)
{
    std::vector<std::unique_ptr<PortProbe>> probes;
    for (const int port : ports) {
        auto probe = std::make_unique<PortProbe>(port, timerPeriodMs);
        if (probe->start())
            probes.push_back(std::move(probe));
    }
    const auto running = [&probes] {
        return std::any_of(probes.begin(), probes.end(),
                           [](const auto &probe) { return !probe->isFinished(); });
    };
    while (running()) {
        QEventLoop loop;
        for (const auto &probe : probes)
            QObject::connect(probe.get(), &PortProbe::finished, &loop, &QEventLoop::quit);
        // Returns at once, with -1, when the application is exiting.
        if (loop.exec() < 0) {
            for (const auto &probe : probes)
                probe->abandon();
        }
    }
    int found = 0;
    for (const auto &probe : probes) {
        if (probe->identified())
            found = qMax(found, probe->port());
    }
    return found;
}

} // namespace

int SavedCommPort(int defaultPort)
{
    const QSettings settings = AppSettings::Open();
    if (!settings.contains(QLatin1StringView(AppSettings::CommPort)))
        return defaultPort;
    const QByteArray text =
        settings.value(QLatin1StringView(AppSettings::CommPort)).toString().trimmed().toLatin1();
    qint32 port = 0;
    if (!ParseWholeNumber(text, port) || port < 0 || port > PortCount)
        return 0;
    return port;
}

void ConnectDevice(SerialLink &link, ConnectionView &view)
{
    if (searching)
        return;
    searching = true;
    const auto done = qScopeGuard([] { searching = false; });

    link.ClosePort();
    const int saved = SavedCommPort(0);
    QList<int> ports;
    if (saved != 0) {
        ports.append(saved);
    } else {
        for (int port = 1; port <= PortCount; ++port)
            ports.append(port);
    }
    const int found = ProbePorts(ports, link.timerPeriodMs());

    if (found == 0) {
        view.showNotConnected();
        return;
    }
    AppSettings::Open().setValue(QLatin1StringView(AppSettings::CommPort), QString::number(found));
    view.showConnected(found);
    link.setPortNumber(found);
    link.OpenPort();
}
