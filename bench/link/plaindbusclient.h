#pragma once

#include "blockingclient.h"

#include <QString>

struct DBusConnection;

namespace mnsx::bench {

// Blocking calls through libdbus on a private connection, all in the calling thread:
// the library that dbus-send and Python's dbus bindings use. No hand-off to another
// thread, so what it measures is the bus and the answering program.
class PlainDBusClient final : public BlockingClient {
public:
    explicit PlainDBusClient(const QString& busAddress);
    ~PlainDBusClient() override;
    PlainDBusClient(const PlainDBusClient&) = delete;
    PlainDBusClient& operator=(const PlainDBusClient&) = delete;

    bool isConnected() const { return m_connection != nullptr; }
    // Why the connection failed, when it did.
    const QString& error() const { return m_error; }

    const char* name() const override { return "libdbus"; }
    MethodReply call(const MethodCall& call) override;

private:
    DBusConnection* m_connection = nullptr;
    QString m_error;
};

} // namespace mnsx::bench
