#include "platform/linksource.h"

#include "platform/linkadaptor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>

#include <cstddef>
#include <utility>

namespace mnsx::platform {

namespace {

char16_t foldAscii(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - (u'a' - u'A')) : c;
}

char16_t unitAt(const std::string& text, std::size_t i)
{
    return static_cast<unsigned char>(text[i]);
}

char16_t unitAt(const QString& text, std::size_t i)
{
    return text[static_cast<qsizetype>(i)].unicode();
}

// Item names match the way link item names always have: ASCII letters without regard
// to case, nothing else folded (so no "ſ" for "s", no Kelvin sign for "K").
template <typename Text> bool sameName(const std::string& name, const Text& other)
{
    if (static_cast<std::size_t>(other.size()) != name.size()) {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (foldAscii(unitAt(name, i)) != foldAscii(unitAt(other, i))) {
            return false;
        }
    }
    return true;
}

} // namespace

LinkSource::LinkSource(QObject* parent) : QObject(parent), m_adaptor(new LinkAdaptor(*this, this))
{
}

LinkSource::~LinkSource()
{
    stop();
}

void LinkSource::addItem(Item item)
{
    m_sent.emplace_back();
    m_items.push_back(std::move(item));
}

bool LinkSource::start(const QDBusConnection& bus)
{
    stop();
    m_error.clear();
    if (!bus.isConnected()) {
        m_error = QStringLiteral("no D-Bus session bus (%1)").arg(bus.lastError().message());
        return false;
    }

    QDBusConnection connection = bus;
    const QString path = QString::fromLatin1(ObjectPath);
    if (!connection.registerObject(path, m_adaptor,
                                   QDBusConnection::ExportScriptableSlots |
                                       QDBusConnection::ExportScriptableSignals)) {
        m_error =
            QStringLiteral("the object %1 is already registered on this bus connection").arg(path);
        return false;
    }

    // Never queue for the name and never let a later instance take it: the first
    // converter keeps its link, the others run without one.
    const QString service = QString::fromLatin1(ServiceName);
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        connection.interface()->registerService(service, QDBusConnectionInterface::DontQueueService,
                                                QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        connection.unregisterObject(path);
        if (reply.isValid()) {
            m_error = QStringLiteral("the bus name %1 is owned by another program (another "
                                     "converter is running)")
                          .arg(service);
        } else {
            m_error = QStringLiteral("could not claim the bus name %1 (%2)")
                          .arg(service, reply.error().message());
        }
        return false;
    }

    m_connectionName = connection.name();
    m_sent.assign(m_items.size(), std::nullopt);
    m_running = true;
    return true;
}

void LinkSource::stop()
{
    if (!m_running) {
        return;
    }
    m_running = false;
    QDBusConnection connection(m_connectionName);
    if (connection.isConnected()) {
        connection.interface()->unregisterService(QString::fromLatin1(ServiceName));
        connection.unregisterObject(QString::fromLatin1(ObjectPath));
    }
}

void LinkSource::notifyChanged(const std::string& itemName, const std::string& text)
{
    if (!m_running) {
        return;
    }
    for (size_t i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        if (sameName(item.name, itemName)) {
            if (m_sent[i] == text)
                return;
            m_sent[i] = text;
            // The signal carries the item's own spelling, whatever the caller wrote.
            emit m_adaptor->Changed(QString::fromStdString(item.name), LinkAdaptor::toBus(text));
            return;
        }
    }
}

const LinkSource::Item* LinkSource::findItem(const QString& name) const
{
    for (const Item& item : m_items) {
        if (sameName(item.name, name)) {
            return &item;
        }
    }
    return nullptr;
}

} // namespace mnsx::platform
