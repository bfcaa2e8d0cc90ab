#pragma once

#include <QProcess>
#include <QString>

namespace mnsx::bench {

// A session bus of the benchmark's own, so that nothing else on the machine answers
// for or competes with the programs measured.
class PrivateBus {
public:
    ~PrivateBus();
    bool start();
    QString address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

// One Xvfb for the whole run, started with -noreset so that it stays warm between
// clients the way a desktop's X server does.
class VirtualDisplay {
public:
    ~VirtualDisplay();
    bool start();
    QString display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

} // namespace mnsx::bench
