/*
 * Starts a dbus-daemon as a child process, reads the address it prints and passes that address to
 * clients in their environment. start() has to succeed first, since environment(), prepare() and
 * run() all depend on m_address. run() turns a local event loop until the client ends or its time
 * is up. The destructor kills the daemon.
 */
#include "privatebus.h"

#include <QEventLoop>
#include <QTimer>

PrivateBus::~PrivateBus()
{
    stop();
}

bool PrivateBus::start()
{
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=" MNSX_PRIVATE_BUS_CONFIG),
                    QStringLiteral("--print-address"), QStringLiteral("--nofork")});
    // Nothing is served yet, so a blocking wait is harmless here.
    if (!m_daemon.waitForStarted(5000)) {
        return false;
    }
    // Waits for a whole line. If the daemon ends or stays silent for 5 s, the loop stops too, and
    // with nothing read start() returns false.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(5000)) {
    }
    m_address = QString::fromLocal8Bit(m_daemon.readLine()).trimmed();
    return !m_address.isEmpty();
}

void PrivateBus::stop()
{
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
}

QProcessEnvironment PrivateBus::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    // These would name another bus if the test itself had been started by one.
    env.remove(QStringLiteral("DBUS_STARTER_ADDRESS"));
    env.remove(QStringLiteral("DBUS_STARTER_BUS_TYPE"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return env;
}

void PrivateBus::prepare(QProcess& process) const
{
    process.setProcessEnvironment(environment());
}

PrivateBus::Run PrivateBus::run(const QString& program, const QStringList& arguments,
                                int timeoutMs) const
{
    QProcess process;
    prepare(process);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // finished() is not emitted for a program that can't start, so without this the loop would run
    // to the time limit.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) {
            loop.quit();
        }
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    process.start(program, arguments);
    // A start that failed at once has already called quit(), which has no effect before exec().
    if (process.state() != QProcess::NotRunning) {
        loop.exec();
    }

    Run result;
    // Still running means that the timer ended the loop. The result keeps its defaults: not
    // finished, exit code -1, no output.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
        return result;
    }
    // A client that crashed counts as not finished.
    result.finished =
        process.error() != QProcess::FailedToStart && process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}
