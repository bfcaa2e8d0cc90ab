#include "adviseprocess.h"

#include <QStringList>

namespace mnsx::bench {

AdviseProcess::AdviseProcess(const QString& program, const QString& busAddress,
                             const QString& library, const QString& item)
{
    m_process.start(program, {busAddress, library, item});
    m_ready = m_process.waitForStarted(5000) && readLine(5000) == QStringLiteral("ready");
}

AdviseProcess::~AdviseProcess()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(1000);
    }
}

QString AdviseProcess::error()
{
    return QString::fromLocal8Bit(m_process.readAllStandardError());
}

std::optional<AdviseReport> AdviseProcess::report()
{
    if (!m_ready || m_process.write("report\n") < 0)
        return std::nullopt;
    const std::optional<QString> line = readLine(5000);
    // "received N others M last TEXT"; TEXT may be empty.
    if (!line)
        return std::nullopt;
    const QStringList fields = line->split(QLatin1Char(' '));
    if (fields.size() < 6 || fields[0] != QLatin1String("received") ||
        fields[2] != QLatin1String("others") || fields[4] != QLatin1String("last"))
        return std::nullopt;
    AdviseReport r;
    r.received = fields[1].toInt();
    r.others = fields[3].toInt();
    r.last = fields.mid(5).join(QLatin1Char(' '));
    return r;
}

std::optional<QString> AdviseProcess::readLine(int timeoutMs)
{
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(timeoutMs))
            return std::nullopt;
    }
    return QString::fromUtf8(m_process.readLine()).chopped(1);
}

} // namespace mnsx::bench
