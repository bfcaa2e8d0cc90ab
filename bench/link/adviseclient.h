#pragma once

#include <QDBusConnection>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>

namespace mnsx::bench {

// A second client holding an advise link on ToAmt: a match rule on the link's Changed
// signal for that item alone, on a connection of its own, served by a thread of its own
// as another program would be.
class AdviseClient : public QObject {
    Q_OBJECT
public:
    AdviseClient(const QString& busAddress, const QString& item);
    ~AdviseClient() override;

    bool isConnected() const { return m_connected; }
    int received() const { return m_received.load(); }
    // Signals for other items: the match rule should let none through.
    int others() const { return m_others.load(); }
    QString lastText() const;

public slots:
    void changed(const QString& item, const QString& text);

private:
    QThread m_thread;
    QString m_connectionName;
    bool m_connected = false;
    std::atomic<int> m_received{0};
    std::atomic<int> m_others{0};
    mutable QMutex m_mutex;
    QString m_last;
};

} // namespace mnsx::bench
