/*
 * Runs the helper processes a benchmark needs and reads its command-line options.
 * BenchStage::start() must succeed before bus() is used; it launches the private dbus-daemon and
 * connects to the address read from its output. settingsFor() then turns a platform name into what
 * a child program needs, launching Xvfb on first use. Both helpers announce themselves with one
 * printed line, read through nextLine(), and are ended by stopProcess() from their owners'
 * destructors.
 */
#include "services.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace mnsx::bench {

QString nextLine(QProcess& process, int timeoutMs)
{
    // The timeout applies to each wait, so a partial line that arrives starts it afresh. A helper
    // that exits without a full line also ends the loop with an empty result.
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(timeoutMs))
            return {};
    }
    return QString::fromLocal8Bit(process.readLine()).trimmed();
}

void stopProcess(QProcess& process)
{
    // Covers a helper that never started or has already ended, so destructors can call this
    // unconditionally.
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

PrivateBus::~PrivateBus()
{
    stopProcess(m_daemon);
}

bool PrivateBus::start()
{
    m_daemon.setProcessChannelMode(QProcess::SeparateChannels);
    // --nofork keeps the daemon as the direct child, so that stopProcess() ends the daemon itself.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=" MNSX_PRIVATE_BUS_CONFIG),
                    QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    if (!m_daemon.waitForStarted(5000))
        return false;
    m_address = nextLine(m_daemon, 10000);
    return !m_address.isEmpty();
}

VirtualDisplay::~VirtualDisplay()
{
    stopProcess(m_server);
}

bool VirtualDisplay::start()
{
    // -displayfd picks a free display and prints its number once the server accepts
    // clients.
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                    QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("1280x1024x24")});
    if (!m_server.waitForStarted(5000))
        return false;
    const QString number = nextLine(m_server, 10000);
    if (number.isEmpty())
        return false;
    m_display = QLatin1Char(':') + number;
    return true;
}

// Only the pointer to name is kept, so the text must outlive the stage. Members are destroyed in
// reverse order, which stops the daemon before the folders are removed.
BenchStage::BenchStage(const char* name)
    : m_name(name), m_work((std::string(name) + "-work").c_str()),
      m_runtime((std::string(name) + "-runtime").c_str())
{
}

bool BenchStage::start()
{
    if (!m_work.ok() || !m_runtime.ok() || !m_daemon.start()) {
        std::fprintf(stderr, "%s: cannot start a private session bus\n", m_name);
        return false;
    }
    m_bus = QDBusConnection::connectToBus(m_daemon.address(), QString::fromLatin1(m_name));
    if (!m_bus->isConnected()) {
        std::fprintf(stderr, "%s: cannot connect to the private bus\n", m_name);
        return false;
    }
    return true;
}

std::optional<ChildSettings> BenchStage::settingsFor(const QString& platform)
{
    ChildSettings settings;
    settings.busAddress = m_daemon.address().toStdString();
    settings.runtimeDir = m_runtime.path();
    if (platform != QLatin1String("xvfb")) {
        settings.platform = "offscreen";
        return settings;
    }
    // A non-empty display means the server has already reported its number, so later calls reuse
    // it.
    if (m_xvfb.display().isEmpty() && !m_xvfb.start()) {
        std::fprintf(stderr, "%s: cannot start Xvfb\n", m_name);
        return std::nullopt;
    }
    settings.platform = "xcb";
    settings.display = m_xvfb.display().toStdString();
    return settings;
}

// The display number is known only after settingsFor() has started the server.
QString BenchStage::platformTitle(const QString& platform) const
{
    if (platform == QLatin1String("xvfb"))
        return QStringLiteral("Xvfb (%1)").arg(m_xvfb.display());
    return platform;
}

PairOptions parsePairOptions(const QStringList& args, PairOptions defaults)
{
    PairOptions o = std::move(defaults);
    // Flags of their own (--turns) stand alone; the others take the next argument.
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        const QString& value = args[i + 1];
        if (args[i] == QLatin1String("--pairs"))
            o.pairs = value.toInt();
        else if (args[i] == QLatin1String("--warmup"))
            o.warmup = value.toInt();
        else if (args[i] == QLatin1String("--rounds"))
            o.rounds = std::max(1, value.toInt());
        else if (args[i] == QLatin1String("--platforms"))
            o.platforms = value.split(QLatin1Char(','));
        else if (args[i] == QLatin1String("--catalogue"))
            o.catalogue = value.toStdString();
        else if (const qsizetype eq = value.indexOf(QLatin1Char('='));
                 args[i] == QLatin1String("--build") && eq > 0)
            o.builds.emplace_back(value.left(eq).toStdString(), value.mid(eq + 1).toStdString());
        else
            continue;
        ++i;
    }
    return o;
}

} // namespace mnsx::bench
