/*
 * Counts Changed signals for ToAmt and keeps the latest text. The slot runs in the watcher's own
 * thread while other threads read the results, so the counters and the text share one mutex.
 */
#include "changedwatcher.h"

#include <QMutexLocker>
#include <QUuid>

namespace mnsx::linkload {

ChangedWatcher::ChangedWatcher(const QString& busAddress)
    : m_connectionName(QStringLiteral("linkload-watcher-") +
                       QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    // The object moves to its thread before the slot is connected, so that signals are delivered
    // there and not in the constructing thread.
    m_thread.start();
    moveToThread(&m_thread);
    QDBusConnection bus = QDBusConnection::connectToBus(busAddress, m_connectionName);
    m_watching =
        bus.isConnected() &&
        bus.connect(QStringLiteral("org.mensurix.MNSX50"), QStringLiteral("/Convert"),
                    QStringLiteral("org.mensurix.Link"), QStringLiteral("Changed"),
                    {QStringLiteral("ToAmt")}, QString(), this, SLOT(changed(QString, QString)));
}

ChangedWatcher::~ChangedWatcher()
{
    // Disconnecting first stops new signals; the wait then makes sure no slot is running when the
    // members go.
    QDBusConnection::disconnectFromBus(m_connectionName);
    m_thread.quit();
    m_thread.wait();
}

int ChangedWatcher::count() const
{
    QMutexLocker lock(&m_mutex);
    return m_count;
}

int ChangedWatcher::foreignCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_foreign;
}

QString ChangedWatcher::last() const
{
    QMutexLocker lock(&m_mutex);
    return m_last;
}

void ChangedWatcher::changed(const QString& item, const QString& text)
{
    QMutexLocker lock(&m_mutex);
    // A foreign signal leaves the last text alone, so last() speaks of ToAmt only.
    if (item != QLatin1String("ToAmt")) {
        ++m_foreign;
        return;
    }
    ++m_count;
    m_last = text;
}

} // namespace mnsx::linkload
