#pragma once

#include "adviseclient.h"

#include <QDBusConnection>
#include <QObject>
#include <QThread>

namespace mnsx::bench {

// The advise client on QtDBus: its slot runs in a thread of its own.
class QtDBusAdviseClient final : public QObject, public AdviseClient {
    Q_OBJECT
public:
    QtDBusAdviseClient(const QString& busAddress, const QString& item);
    ~QtDBusAdviseClient() override;

    bool isConnected() const override { return m_connected; }

public slots:
    void changed(const QString& item, const QString& text) { record(item, text); }

private:
    QThread m_thread;
    QString m_connectionName;
    bool m_connected = false;
};

} // namespace mnsx::bench
