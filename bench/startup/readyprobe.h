#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <sys/types.h>

class QDBusPendingCallWatcher;
class QDBusServiceWatcher;
class QTimer;

namespace mnsx::bench {

// Waits for a program to answer a method on the bus with a non-empty text: the first
// moment it is of use to a client. The call goes out as soon as the bus announces the
// name (NameOwnerChanged), and again after an empty answer or an error; a slow poll
// of the name covers a missed announcement.
class ReadyProbe : public QObject {
    Q_OBJECT
public:
    struct Target {
        QString service;
        QString path;
        QString interface;
        QString method;
        QVariantList arguments;
    };

    ReadyProbe(const QDBusConnection& bus, Target target);
    ~ReadyProbe() override;

    // Set up before the program starts, so that its name cannot be missed.
    void arm();
    // Runs the event loop until the answer, the end of the program or the timeout.
    // Returns CLOCK_MONOTONIC seconds of the answer's arrival, or a negative value.
    double waitReady(pid_t pid, double timeoutSeconds);
    const QString& answer() const { return m_answer; }
    int callsMade() const { return m_calls; }

signals:
    void finished();

private:
    void call();
    void answered(QDBusPendingCallWatcher* watcher);

    QDBusConnection m_bus;
    Target m_target;
    QDBusServiceWatcher* m_watcher = nullptr;
    QTimer* m_poll = nullptr;
    bool m_pending = false;
    double m_readyAt = -1;
    QString m_answer;
    int m_calls = 0;
};

} // namespace mnsx::bench
