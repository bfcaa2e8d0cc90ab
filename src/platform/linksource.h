#pragma once

#include "platform/linkitem.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QDBusConnection;

namespace mnsx::platform {

class LinkAdaptor;

// The link source: the main window's items offered to other programs on the session
// bus, under the name org.mensurix.MNSX50, object /Convert ("Convert" topic),
// interface org.mensurix.Link. It holds no texts of its own: each item reads and
// writes the control it stands for, so a request always sees what the window shows.
// Item texts are the window's Windows-1252 bytes; the bus carries them as UTF-8.
class LinkSource : public QObject {
    Q_OBJECT
public:
    static constexpr const char* ServiceName = "org.mensurix.MNSX50";
    static constexpr const char* ObjectPath = "/Convert";
    static constexpr const char* InterfaceName = "org.mensurix.Link";

    using Item = LinkItem;

    explicit LinkSource(QObject* parent = nullptr);
    ~LinkSource() override;

    void addItem(Item item);

    // Registers the object and claims the bus name without taking it from an owner.
    // On failure the program goes on without a link; the reason is in errorString(), a
    // phrase that starts in lower case, to follow "running without a link: ".
    bool start(const QDBusConnection& bus);
    void stop();
    bool isRunning() const { return m_running; }
    QString errorString() const { return m_error; }

    // Called by the window after every write of an item's control: sends Changed with the
    // item's own spelling. Nothing is sent while stopped, nor for a name that is no item.
    void notifyChanged(const std::string& itemName, const std::string& text);

    // The D-Bus side calls these.
    const Item* findItem(const QString& name) const;

private:
    std::vector<Item> m_items;
    // What each item's last Changed carried, in the order of m_items (nothing yet:
    // the next write goes out): a write that leaves the text as it was is no change
    // and sends nothing.
    std::vector<std::optional<std::string>> m_sent;
    LinkAdaptor* m_adaptor = nullptr;
    QString m_connectionName;
    bool m_running = false;
    QString m_error;
};

} // namespace mnsx::platform
