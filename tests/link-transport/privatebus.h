#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// A session bus of the test's own, so that nothing depends on (or disturbs) a user's
// session, and the external clients that run against it.
class PrivateBus {
public:
    struct Run {
        bool finished = false; // false: timed out and killed, or failed to start
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };

    ~PrivateBus();

    bool start();
    void stop();
    QString address() const { return m_address; }
    QProcessEnvironment environment() const;

    // Runs a client to its end while the event loop goes on serving the link; a
    // blocking wait would leave the client waiting for a reply that never comes.
    Run run(const QString& program, const QStringList& arguments, int timeoutMs = 15000) const;

    // Sets up a client that is left running (for advise); started by the caller.
    void prepare(QProcess& process) const;

private:
    QProcess m_daemon;
    QString m_address;
};

// A connection of the test's own to a private bus, under a name that no other
// connection of the process holds; given up when it goes, however the test ends.
class BusClient {
public:
    BusClient(const PrivateBus& bus, const QString& name)
        : m_name(name), m_connection(QDBusConnection::connectToBus(bus.address(), name))
    {
    }
    ~BusClient() { QDBusConnection::disconnectFromBus(m_name); }
    BusClient(const BusClient&) = delete;
    BusClient& operator=(const BusClient&) = delete;

    QDBusConnection& connection() { return m_connection; }
    QDBusConnection* operator->() { return &m_connection; }

private:
    QString m_name;
    QDBusConnection m_connection;
};
