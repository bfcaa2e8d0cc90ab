/*
 * Runs the advise program as a child and talks to it in lines over its pipes: it must say "ready"
 * within the time allowed, after which each "report" written to it is answered by one line of
 * counts.
 */
#include "adviseprocess.h"

#include "services.h"

#include <QStringList>

namespace mnsx::bench {

AdviseProcess::AdviseProcess(const QString& program, const QString& busAddress,
                             const QString& library, const QString& item)
{
    m_process.start(program, {busAddress, library, item});
    m_ready =
        m_process.waitForStarted(5000) && nextLine(m_process, 5000) == QStringLiteral("ready");
}

AdviseProcess::~AdviseProcess()
{
    stopProcess(m_process);
}

QString AdviseProcess::error()
{
    return QString::fromLocal8Bit(m_process.readAllStandardError());
}

std::optional<AdviseReport> AdviseProcess::report()
{
    if (!m_ready || m_process.write("report\n") < 0)
        return std::nullopt;
    // "received N others M last TEXT"; TEXT may be empty.
    const QStringList fields = nextLine(m_process, 5000).split(QLatin1Char(' '));
    // The length is tested first, so the fixed positions below exist.
    if (fields.size() < 5 || fields[0] != QLatin1String("received") ||
        fields[2] != QLatin1String("others") || fields[4] != QLatin1String("last"))
        return std::nullopt;
    AdviseReport r;
    r.received = fields[1].toInt();
    r.others = fields[3].toInt();
    // TEXT may hold blanks itself, so everything from field 5 on is joined again: "last 12 345"
    // gives "12 345", and nothing after "last" gives an empty text.
    r.last = fields.mid(5).join(QLatin1Char(' '));
    return r;
}

} // namespace mnsx::bench
