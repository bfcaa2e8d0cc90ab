#pragma once

#include <QDBusContext>
#include <QObject>
#include <QString>

#include <string>

namespace mnsx::platform {

class LinkSource;

// The object at /Convert. It only turns bus calls into calls of the items' callbacks
// and Windows-1252 texts into bus strings and back; what an item holds and what a poke
// sets off belong to the window behind the LinkSource.
class LinkAdaptor : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mensurix.Link")
    // Written out so that every argument, the result of Request included, has a name.
    Q_CLASSINFO("D-Bus Introspection", "  <interface name=\"org.mensurix.Link\">\n"
                                       "    <method name=\"Request\">\n"
                                       "      <arg name=\"item\" type=\"s\" direction=\"in\"/>\n"
                                       "      <arg name=\"text\" type=\"s\" direction=\"out\"/>\n"
                                       "    </method>\n"
                                       "    <method name=\"Poke\">\n"
                                       "      <arg name=\"item\" type=\"s\" direction=\"in\"/>\n"
                                       "      <arg name=\"text\" type=\"s\" direction=\"in\"/>\n"
                                       "    </method>\n"
                                       "    <method name=\"Execute\">\n"
                                       "      <arg name=\"command\" type=\"s\" direction=\"in\"/>\n"
                                       "    </method>\n"
                                       "    <signal name=\"Changed\">\n"
                                       "      <arg name=\"item\" type=\"s\"/>\n"
                                       "      <arg name=\"text\" type=\"s\"/>\n"
                                       "    </signal>\n"
                                       "  </interface>\n")
public:
    static constexpr const char* UnknownItemError = "org.mensurix.Link.Error.UnknownItem";
    static constexpr const char* NotSupportedError = "org.mensurix.Link.Error.NotSupported";

    explicit LinkAdaptor(const LinkSource& source, QObject* parent = nullptr);

    // The window's bytes as a bus string, and back; a character with no Windows-1252
    // form arrives as "?".
    static QString toBus(const std::string& bytes);
    static std::string fromBus(const QString& text);

public slots:
    Q_SCRIPTABLE QString Request(const QString& item);
    // Returns only after the item's change handler has finished, so the caller's next
    // Request sees the whole effect.
    Q_SCRIPTABLE void Poke(const QString& item, const QString& text);
    Q_SCRIPTABLE void Execute(const QString& command);

signals:
    Q_SCRIPTABLE void Changed(const QString& item, const QString& text);

private:
    void refuseUnknownItem(const QString& item);

    const LinkSource& m_source;
};

} // namespace mnsx::platform
