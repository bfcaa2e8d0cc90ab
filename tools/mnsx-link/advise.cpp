#include "advise.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QDBusServiceWatcher>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace mnsx::linkclient {

namespace {

// A signal handler may only write to a file; the event loop reads the other end.
int g_signalPipe[2] = {-1, -1};

extern "C" void onStopSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

bool catchStopSignals()
{
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return false;
    }
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGINT, &action, nullptr) == 0 &&
           ::sigaction(SIGTERM, &action, nullptr) == 0;
}

} // namespace

Advise::Advise(LinkClient& client, QString item) : m_client(client), m_item(std::move(item)) {}

ExitStatus Advise::run()
{
    // Caught first, so that a signal during the set-up below still ends the run cleanly.
    if (!catchStopSignals()) {
        std::perror("mnsx-link: cannot catch SIGINT and SIGTERM");
        return BusError;
    }
    QSocketNotifier stopNotifier(g_signalPipe[0], QSocketNotifier::Read);
    connect(&stopNotifier, &QSocketNotifier::activated, qApp, [] { QCoreApplication::exit(Ok); });

    QDBusServiceWatcher watcher(QLatin1String(ServiceName), m_client.bus(),
                                QDBusServiceWatcher::WatchForUnregistration);
    connect(&watcher, &QDBusServiceWatcher::serviceUnregistered, qApp, [] {
        std::fputs("mnsx-link: the converter has closed\n", stderr);
        QCoreApplication::exit(NotRunning);
    });

    // Item names carry no case on the link but the signal carries the item's own
    // spelling, so the rule takes every Changed and the filter is ours.
    if (!m_client.bus().connect(QLatin1String(ServiceName), QLatin1String(ObjectPath),
                                QLatin1String(InterfaceName), QStringLiteral("Changed"), this,
                                SLOT(changed(QString, QString)))) {
        std::fprintf(stderr, "mnsx-link: cannot listen for changes: %s\n",
                     m_client.bus().lastError().message().toUtf8().constData());
        return BusError;
    }

    // The rule is in place before this request, so no change after it can be missed; the
    // request also tells a converter that is not running from an item that does not exist.
    QString current;
    if (const ExitStatus status = m_client.request(m_item, current); status != Ok) {
        return status;
    }
    return static_cast<ExitStatus>(QCoreApplication::exec());
}

void Advise::changed(const QString& item, const QString& text)
{
    if (item.compare(m_item, Qt::CaseInsensitive) != 0) {
        return;
    }
    const QByteArray line = text.toUtf8();
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace mnsx::linkclient
