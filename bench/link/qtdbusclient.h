#pragma once

#include "blockingclient.h"

#include <QDBusConnection>

namespace mnsx::bench {

// Blocking calls through QtDBus. QtDBus does its socket work in a thread of its own, so
// each call is handed to that thread and its reply handed back.
class QtDBusClient final : public BlockingClient {
public:
    explicit QtDBusClient(QDBusConnection& bus) : m_bus(bus) {}
    const char* name() const override { return "QtDBus"; }
    MethodReply call(const MethodCall& call) override;

private:
    QDBusConnection& m_bus;
};

} // namespace mnsx::bench
