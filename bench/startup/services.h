#pragma once

#include "child.h"

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mnsx::bench {

// The next line a helper program prints, trimmed; "" when it prints none within timeoutMs.
QString nextLine(QProcess& process, int timeoutMs);
// Ends a helper program: asked to stop, then killed if it lingers.
void stopProcess(QProcess& process);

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

// What the start-up and link benchmarks are told: --pairs N --warmup N --platforms a,b,
// where a platform is "offscreen" or "xvfb".
// --build NAME=PATH (repeatable) names a further mnsx50 executable, another build, that
// takes its turn beside the one built with the benchmark: an A/B in one run.
// --rounds N repeats a measurement that is read as a median of rounds.
struct PairOptions {
    int pairs = 0;
    int warmup = 0;
    int rounds = 1;
    QStringList platforms{QStringLiteral("offscreen"), QStringLiteral("xvfb")};
    std::vector<std::pair<std::string, std::string>> builds{}; // name, executable
    std::string catalogue{}; // an MNSX.DAT given in place of the benchmark's own
};
// The options in args (the program's arguments, its name first) over the defaults.
PairOptions parsePairOptions(const QStringList& args, PairOptions defaults);

// What every benchmark run starts from: a work folder, a runtime folder for the
// programs, a private bus and a connection to it. When any of them cannot be had,
// start() says so on stderr under the benchmark's name.
class BenchStage {
public:
    explicit BenchStage(const char* name);
    bool start();

    const TempFolder& work() const { return m_work; }
    const TempFolder& runtime() const { return m_runtime; }
    const PrivateBus& daemon() const { return m_daemon; }
    QDBusConnection& bus() { return *m_bus; }

    // How to start a program on platform, on this stage's bus. The Xvfb starts on first
    // use and stays up for the rest of the run; empty, said on stderr, when it cannot.
    std::optional<ChildSettings> settingsFor(const QString& platform);
    // The platform's name for a table: "offscreen", or "Xvfb (:N)".
    QString platformTitle(const QString& platform) const;

private:
    const char* m_name;
    TempFolder m_work;
    TempFolder m_runtime;
    PrivateBus m_daemon;
    std::optional<QDBusConnection> m_bus;
    VirtualDisplay m_xvfb;
};

} // namespace mnsx::bench
