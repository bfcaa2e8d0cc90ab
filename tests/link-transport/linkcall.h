#pragma once

#include "platform/linksource.h"

#include <QDBusMessage>
#include <QString>
#include <QVariantList>

// A call of the link's method on the program's object, as a client on the bus sends it.
// The path and the interface are spelled out, as every client spells them.
inline QDBusMessage linkCall(const QString& method, const QVariantList& arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        QString::fromLatin1(mnsx::platform::LinkSource::ServiceName), QStringLiteral("/Convert"),
        QStringLiteral("org.mensurix.Link"), method);
    message.setArguments(arguments);
    return message;
}
