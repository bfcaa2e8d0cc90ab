#include "qtdbusadviseclient.h"

#include <QDBusConnectionInterface>

namespace mnsx::bench {

QtDBusAdviseClient::QtDBusAdviseClient(const QString& busAddress, const QString& item)
    : AdviseClient(item), m_connectionName(QStringLiteral("bench_link_advise"))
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

QtDBusAdviseClient::~QtDBusAdviseClient()
{
    QDBusConnection::disconnectFromBus(m_connectionName);
    m_thread.quit();
    m_thread.wait();
}

} // namespace mnsx::bench
