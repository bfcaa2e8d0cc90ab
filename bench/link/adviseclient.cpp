#include "adviseclient.h"

#include <QDBusConnectionInterface>
#include <QMutexLocker>

namespace mnsx::bench {

AdviseClient::AdviseClient(const QString& busAddress, const QString& item)
    : m_connectionName(QStringLiteral("bench_link_advise"))
{
    m_thread.start();
    moveToThread(&m_thread);
    QDBusConnection bus = QDBusConnection::connectToBus(busAddress, m_connectionName);
    m_connected = bus.isConnected() &&
                  bus.connect(QStringLiteral("org.mensurix.MNSX50"), QStringLiteral("/Convert"),
                              QStringLiteral("org.mensurix.Link"), QStringLiteral("Changed"),
                              {item}, QStringLiteral("ss"), this, SLOT(changed(QString, QString)));
    // One blocking call after the rule: the bus handles a connection's messages in order,
    // so the rule is in force before the first measured poke.
    if (m_connected)
        (void)bus.interface()->isServiceRegistered(QStringLiteral("org.mensurix.MNSX50"));
}

AdviseClient::~AdviseClient()
{
    QDBusConnection::disconnectFromBus(m_connectionName);
    m_thread.quit();
    m_thread.wait();
}

QString AdviseClient::lastText() const
{
    const QMutexLocker lock(&m_mutex);
    return m_last;
}

void AdviseClient::changed(const QString& item, const QString& text)
{
    if (item != QLatin1String("ToAmt")) {
        m_others.fetch_add(1);
        return;
    }
    const QMutexLocker lock(&m_mutex);
    m_last = text;
    m_received.fetch_add(1);
}

} // namespace mnsx::bench
