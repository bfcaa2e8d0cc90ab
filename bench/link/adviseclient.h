#pragma once

#include <QMutex>
#include <QString>

#include <atomic>
#include <utility>

namespace mnsx::bench {

// A second client holding an advise link on one item: a match rule on the link's
// Changed signal for that item alone, on a connection of its own, served by a thread of
// its own as another program would be. It counts what arrives.
class AdviseClient {
public:
    explicit AdviseClient(QString item) : m_item(std::move(item)) {}
    virtual ~AdviseClient() = default;
    AdviseClient(const AdviseClient&) = delete;
    AdviseClient& operator=(const AdviseClient&) = delete;

    virtual bool isConnected() const = 0;
    int received() const { return m_received.load(); }
    // Signals for other items: the match rule should let none through.
    int others() const { return m_others.load(); }
    QString lastText() const;

protected:
    // Called from the client's own thread for every Changed signal it receives.
    void record(const QString& item, const QString& text);

private:
    const QString m_item;
    std::atomic<int> m_received{0};
    std::atomic<int> m_others{0};
    mutable QMutex m_mutex;
    QString m_last;
};

} // namespace mnsx::bench
