#pragma once

#include "platform/linkitem.h"

#include <QDBusContext>
#include <QObject>
#include <QString>

#include <string>

namespace mnsx::platform {

// The object at /Convert. It only turns bus calls into calls of the items' callbacks
// and Windows-1252 texts into bus strings and back; what an item holds and what a poke
// sets off belong to the window, which finds the items for it. The bus sees it through the
// adaptor generated from org.mensurix.Link.xml, which calls the three members below.
class LinkAdaptor : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    static constexpr const char* UnknownItemError = "org.mensurix.Link.Error.UnknownItem";
    static constexpr const char* NotSupportedError = "org.mensurix.Link.Error.NotSupported";
    static constexpr const char* TooLongError = "org.mensurix.Link.Error.TooLong";
    // The longest item name or text a call may carry, in UTF-16 units (so at most as many
    // Windows-1252 bytes). A mebibyte is far beyond any text the window shows; many
    // megabytes in a label or the amount box would hold the window for seconds on end.
    static constexpr qsizetype MaxText = qsizetype{1} << 20;

    explicit LinkAdaptor(LinkItemFinder findItem, QObject* parent = nullptr);

    // The window's bytes as a bus string, and back; a character with no Windows-1252
    // form arrives as "?".
    static QString toBus(const std::string& bytes);
    static std::string fromBus(const QString& text);

    QString Request(const QString& item);
    // Returns only after the item's change handler has finished, so the caller's next
    // Request sees the whole effect.
    void Poke(const QString& item, const QString& text);
    void Execute(const QString& command);

signals:
    void Changed(const QString& item, const QString& text);

private:
    // False, after the error reply, for a name or text beyond MaxText.
    bool acceptLength(const QString& text);
    void refuseUnknownItem(const QString& item);
    // The error reply to the bus call being served; nothing outside a bus call (a caller
    // in the program itself only sees the call do nothing).
    void refuse(const char* error, const QString& message);

    LinkItemFinder m_findItem;
};

} // namespace mnsx::platform
