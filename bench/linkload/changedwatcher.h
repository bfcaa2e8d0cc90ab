#pragma once

#include <QDBusConnection>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThread>

namespace mnsx::linkload {

// The second client: an advise on ToAmt (a match rule with arg0 = "ToAmt") served by
// its own connection and thread, so signals keep arriving while the first client
// waits on its calls.
class ChangedWatcher : public QObject {
    Q_OBJECT
public:
    explicit ChangedWatcher(const QString& busAddress);
    ~ChangedWatcher() override;

    bool isWatching() const { return m_watching; }
    int count() const;
    int foreignCount() const; // signals for another item
    QString last() const;

private slots:
    void changed(const QString& item, const QString& text);

private:
    QString m_connectionName;
    QThread m_thread;
    bool m_watching = false;
    mutable QMutex m_mutex;
    int m_count = 0;
    int m_foreign = 0;
    QString m_last;
};

} // namespace mnsx::linkload
