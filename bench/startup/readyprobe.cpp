/*
 * Finds the moment a D-Bus service first gives a non-empty answer. arm watches for the service's
 * name, and both the watcher and a poll timer lead to call; answered either records the time and
 * emits finished or asks again. waitReady runs the event loop in which all this happens, so arm
 * must come first, as it also creates the timer.
 */
#include "readyprobe.h"

#include "child.h"
#include "monotonic.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QTimer>

namespace mnsx::bench {

ReadyProbe::ReadyProbe(const QDBusConnection& bus, Target target)
    : m_bus(bus), m_target(std::move(target))
{
}

ReadyProbe::~ReadyProbe() = default;

void ReadyProbe::arm()
{
    m_watcher = new QDBusServiceWatcher(m_target.service, m_bus,
                                        QDBusServiceWatcher::WatchForRegistration, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] { call(); });
    // A blocking call after the watcher's match rule: the bus handles a connection's
    // messages in order, so the rule is in place before the program can claim its name.
    (void)m_bus.interface()->isServiceRegistered(m_target.service);

    m_poll = new QTimer(this);
    m_poll->setInterval(20);
    connect(m_poll, &QTimer::timeout, this, [this] {
        // This also repeats a call that ended in an error, since answered itself asks again only
        // after a valid but empty reply.
        if (!m_pending && m_bus.interface()->isServiceRegistered(m_target.service))
            call();
    });
}

void ReadyProbe::call()
{
    // The watcher, the timer and the retry can all arrive here; this allows one call at a time and
    // none after success.
    if (m_pending || m_readyAt >= 0)
        return;
    QDBusMessage message = QDBusMessage::createMethodCall(m_target.service, m_target.path,
                                                          m_target.interface, m_target.method);
    message.setArguments(m_target.arguments);
    m_pending = true;
    ++m_calls;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, 5000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &ReadyProbe::answered);
}

void ReadyProbe::answered(QDBusPendingCallWatcher* watcher)
{
    // Read first, so that handling the reply adds nothing to the measured time.
    const double at = monotonicSeconds();
    watcher->deleteLater();
    m_pending = false;
    const QDBusPendingReply<QString> reply = *watcher;
    if (reply.isValid() && !reply.value().isEmpty()) {
        m_readyAt = at;
        m_answer = reply.value();
        emit finished();
        return;
    }
    // Served before the first result was there: ask again shortly.
    if (reply.isValid())
        QTimer::singleShot(1, this, [this] { call(); });
}

double ReadyProbe::waitReady(pid_t pid, double timeoutSeconds)
{
    QEventLoop loop;
    connect(this, &ReadyProbe::finished, &loop, &QEventLoop::quit);
    QTimer exited;
    exited.setInterval(10);
    // A program that dies early ends the wait within about 10 ms instead of using up the whole
    // timeout.
    connect(&exited, &QTimer::timeout, &loop, [&loop, pid] {
        if (!isRunning(pid))
            loop.quit();
    });
    QTimer::singleShot(static_cast<int>(timeoutSeconds * 1000), &loop, &QEventLoop::quit);
    exited.start();
    m_poll->start();
    // If the answer is already in, finished has been emitted and the loop would only run on to the
    // timeout.
    if (m_readyAt < 0)
        loop.exec();
    m_poll->stop();
    return m_readyAt;
}

} // namespace mnsx::bench
