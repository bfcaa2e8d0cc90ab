#pragma once

#include "stage.h"

#include <QString>
#include <QStringList>

namespace mnsx::e2e {

// A call of the converter's link made by an outside D-Bus client.
struct ClientReply {
    bool ok = false;
    QString text;  // the returned string, for Request
    QString error; // the D-Bus error name when the call was refused
    QString describe;
};

// dbus-send, the reference client: string arguments, literal reply.
inline ClientReply dbusSend(const Stage& stage, const QString& method, const QStringList& texts)
{
    QStringList arguments = {QStringLiteral("--session"), QStringLiteral("--print-reply=literal"),
                             QStringLiteral("--dest=org.mensurix.MNSX50"),
                             QStringLiteral("/Convert"),
                             QStringLiteral("org.mensurix.Link.") + method};
    for (const QString& text : texts)
        arguments << QStringLiteral("string:") + text;
    const ToolResult result = stage.tool(QStringLiteral("dbus-send"), arguments);
    ClientReply reply;
    reply.describe = result.describe();
    reply.ok = result.ok();
    if (reply.ok) {
        // A literal string reply is the text after a three-blank indent.
        reply.text = QString::fromUtf8(result.out);
        if (reply.text.startsWith(QLatin1String("   ")))
            reply.text.remove(0, 3);
    } else if (result.err.startsWith("Error ")) {
        reply.error = QString::fromUtf8(result.err.mid(6, result.err.indexOf(':') - 6));
    }
    return reply;
}

// gdbus, a second client with its own marshalling: it names errors "GDBus.Error:NAME: ".
// It reads arguments as GVariant text, so each goes in quotes (texts here hold none).
inline ClientReply gdbusCall(const Stage& stage, const QString& method, const QStringList& texts)
{
    QStringList arguments = {
        QStringLiteral("call"),          QStringLiteral("--session"),
        QStringLiteral("--dest"),        QStringLiteral("org.mensurix.MNSX50"),
        QStringLiteral("--object-path"), QStringLiteral("/Convert"),
        QStringLiteral("--method"),      QStringLiteral("org.mensurix.Link.") + method};
    for (const QString& text : texts)
        arguments << QLatin1Char('"') + text + QLatin1Char('"');
    const ToolResult result = stage.tool(QStringLiteral("gdbus"), arguments);
    ClientReply reply;
    reply.describe = result.describe();
    reply.ok = result.ok();
    reply.text = QString::fromUtf8(result.out).trimmed();
    const QByteArray marker = "GDBus.Error:";
    const qsizetype at = result.err.indexOf(marker);
    if (at >= 0) {
        const qsizetype from = at + marker.size();
        reply.error = QString::fromUtf8(result.err.mid(from, result.err.indexOf(':', from) - from));
    }
    return reply;
}

} // namespace mnsx::e2e
