#pragma once

#include "adviseclient.h"

#include <atomic>
#include <thread>

struct DBusConnection;

namespace mnsx::bench {

// The advise client on libdbus: a thread of its own reads and dispatches its connection.
class PlainDBusAdviseClient final : public AdviseClient {
public:
    PlainDBusAdviseClient(const QString& busAddress, const QString& item);
    ~PlainDBusAdviseClient() override;

    bool isConnected() const override { return m_connection != nullptr; }
    const QString& error() const { return m_error; }
    // Called from the client's thread for each Changed signal.
    void changed(const QString& item, const QString& text) { record(item, text); }

private:
    void serve();

    QString m_error;
    DBusConnection* m_connection = nullptr;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace mnsx::bench
