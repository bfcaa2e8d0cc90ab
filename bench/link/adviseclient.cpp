/*
 * Keeps the latest text for the watched item, stored before its count rises so that whoever sees
 * the count finds that text or a later one; other items are only counted.
 */
#include "adviseclient.h"

#include <QMutexLocker>

namespace mnsx::bench {

QString AdviseClient::lastText() const
{
    const QMutexLocker lock(&m_mutex);
    return m_last;
}

void AdviseClient::record(const QString& item, const QString& text)
{
    if (item != m_item) {
        m_others.fetch_add(1);
        return;
    }
    const QMutexLocker lock(&m_mutex);
    m_last = text;
    m_received.fetch_add(1);
}

} // namespace mnsx::bench
