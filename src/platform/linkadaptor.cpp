/*
 * Answers the link's bus calls by looking up the named item and running its callbacks, converting
 * texts on the way in and out. Names and texts pass the length check before any lookup, and every
 * refusal ends in refuse, which replies only to a bus call.
 */
#include "platform/linkadaptor.h"

#include "linkbusadaptor.h"
#include "platform/answerfirst.h"
#include "platform/text.h"

#include <utility>

namespace mnsx::platform {

// The finder is kept and asked anew at each call, so items added after construction are found too.
LinkAdaptor::LinkAdaptor(LinkItemFinder findItem, QObject* parent)
    : QObject(parent), m_findItem(std::move(findItem))
{
    // Owned by this object as its child; it relays Changed to the bus.
    new LinkBusAdaptor(this);
}

QString LinkAdaptor::toBus(const std::string& bytes)
{
    return fromAnsi(bytes);
}

std::string LinkAdaptor::fromBus(const QString& text)
{
    return toAnsi(text);
}

QString LinkAdaptor::Request(const QString& item)
{
    if (!acceptLength(item)) {
        return {};
    }
    const LinkItem* found = m_findItem(item);
    if (found == nullptr) {
        refuseUnknownItem(item);
        return {};
    }
    return toBus(found->text());
}

void LinkAdaptor::Poke(const QString& item, const QString& text)
{
    // Evaluation stops at the first text that is too long, so a call gets one error reply at most.
    if (!acceptLength(item) || !acceptLength(text)) {
        return;
    }
    const LinkItem* found = m_findItem(item);
    if (found == nullptr) {
        refuseUnknownItem(item);
        return;
    }
    // A named object, so that it lives until poke has returned; an unnamed temporary would be gone
    // before the call.
    const AnswerFirst answerFirst;
    found->poke(fromBus(text));
}

void LinkAdaptor::Execute(const QString& command)
{
    Q_UNUSED(command);
    refuse(NotSupportedError, QStringLiteral("The topic Convert defines no commands"));
}

bool LinkAdaptor::acceptLength(const QString& text)
{
    if (text.size() <= MaxText) {
        return true;
    }
    refuse(TooLongError, QStringLiteral("The topic Convert takes item names and texts of up to %1 "
                                        "characters; this one has %2")
                             .arg(MaxText)
                             .arg(text.size()));
    return false;
}

void LinkAdaptor::refuseUnknownItem(const QString& item)
{
    refuse(UnknownItemError,
           QStringLiteral("The topic Convert has no item named \"%1\"").arg(item));
}

void LinkAdaptor::refuse(const char* error, const QString& message)
{
    if (calledFromDBus()) {
        // The error reply stands as the call's answer: Qt does not also send the empty string that
        // Request returns.
        sendErrorReply(QString::fromLatin1(error), message);
    }
}

} // namespace mnsx::platform
