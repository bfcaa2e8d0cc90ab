#include "linkclient.h"

#include <QDBusError>
#include <QDBusMessage>

#include <cstdio>
#include <utility>

namespace mnsx::linkclient {

namespace {

void complain(const QString& message)
{
    std::fprintf(stderr, "mnsx-link: %s\n", message.toUtf8().constData());
}

ExitStatus explain(const QDBusError& error, const QString& item)
{
    const QString name = error.name();
    // ServiceUnknown comes from the bus when nobody owns the name; NameHasNoOwner when
    // the owner left between the call being routed and delivered.
    if (error.type() == QDBusError::ServiceUnknown ||
        name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")) {
        complain(QStringLiteral("the converter is not running (nothing owns %1 on the session bus)")
                     .arg(QLatin1String(ServiceName)));
        return NotRunning;
    }
    if (name == QLatin1String(UnknownItemError)) {
        complain(QStringLiteral("the converter has no item named \"%1\"").arg(item));
        return UnknownItem;
    }
    complain(QStringLiteral("D-Bus error %1: %2").arg(name, error.message()));
    return BusError;
}

} // namespace

LinkClient::LinkClient(QDBusConnection bus) : m_bus(std::move(bus)) {}

ExitStatus LinkClient::checkBus() const
{
    if (m_bus.isConnected()) {
        return Ok;
    }
    complain(QStringLiteral("cannot connect to the D-Bus session bus: %1")
                 .arg(m_bus.lastError().message()));
    return BusError;
}

ExitStatus LinkClient::request(const QString& item, QString& text) const
{
    return call(QStringLiteral("Request"), {item}, item, &text);
}

ExitStatus LinkClient::poke(const QString& item, const QString& text) const
{
    return call(QStringLiteral("Poke"), {item, text}, item, nullptr);
}

ExitStatus LinkClient::call(const QString& method, const QVariantList& arguments,
                            const QString& item, QString* result) const
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(QLatin1String(ServiceName), QLatin1String(ObjectPath),
                                       QLatin1String(InterfaceName), method);
    message.setArguments(arguments);
    const QDBusMessage reply = m_bus.call(message);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        return explain(QDBusError(reply), item);
    }
    if (result != nullptr) {
        const QVariantList values = reply.arguments();
        if (values.size() != 1 || values.front().metaType().id() != QMetaType::QString) {
            complain(QStringLiteral("the converter sent an unexpected reply to %1").arg(method));
            return BusError;
        }
        *result = values.front().toString();
    }
    return Ok;
}

} // namespace mnsx::linkclient
