#include "platform/linksource.h"

#include "platform/linkadaptor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

#include <dbus/dbus.h>

#include <climits>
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

// libdbus stops reading a connection while the messages it has received and not yet
// freed pass a size (63 MiB) or a count of file descriptors, and reads on once enough of
// them are freed. Qt serves the connection from a thread of its own, but a method call
// is freed in this thread, once its handler has run: the "read on" then reaches Qt's
// socket notifier from the wrong thread, which refuses it, and the connection never
// reads again. One call of 64 MiB, of any method, ended the link for good. So this
// connection never stops reading. Calls are still handled one at a time, in the order
// they came, each freed once answered; the price is that a client sending faster than
// the window answers is buffered here rather than in the bus daemon.
void neverStopReading(const QDBusConnection& connection)
{
    auto* raw = static_cast<DBusConnection*>(connection.internalPointer());
    if (raw == nullptr) {
        return;
    }
    dbus_connection_set_max_received_size(raw, LONG_MAX);
    dbus_connection_set_max_received_unix_fds(raw, LONG_MAX);
}

} // namespace

LinkSource::LinkSource(QObject* parent)
    : QObject(parent),
      m_adaptor(new LinkAdaptor([this](const QString& name) { return findItem(name); }, this))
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
    neverStopReading(connection);
    const QString path = QString::fromLatin1(ObjectPath);
    if (!connection.registerObject(path, m_adaptor, QDBusConnection::ExportAdaptors)) {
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
        // The name is given back without waiting for the bus's answer: a close must not
        // hang on a bus that is slow or gone. The bus handles a connection's messages in
        // the order sent, so whatever this program asks the bus next already finds the
        // name released; and when the program ends first, the bus frees its names anyway.
        QDBusMessage release = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReleaseName"));
        release << QString::fromLatin1(ServiceName);
        connection.send(release);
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
