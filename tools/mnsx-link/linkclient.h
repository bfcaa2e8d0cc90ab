#pragma once

#include <QDBusConnection>
#include <QString>

namespace mnsx::linkclient {

inline constexpr const char* ServiceName = "org.mensurix.MNSX50";
inline constexpr const char* ObjectPath = "/Convert";
inline constexpr const char* InterfaceName = "org.mensurix.Link";
inline constexpr const char* UnknownItemError = "org.mensurix.Link.Error.UnknownItem";

// The tool's exit statuses; scripts tell the cases apart by them.
enum ExitStatus : int {
    Ok = 0,
    UsageError = 1,
    NotRunning = 2,
    UnknownItem = 3,
    BusError = 4,
};

// The converter's link as seen from the session bus. Every failure is explained on
// standard error once, here, and comes back as the exit status to end with.
class LinkClient {
public:
    explicit LinkClient(QDBusConnection bus);

    // Ok when the session bus is reachable; the reason is already printed otherwise.
    ExitStatus checkBus() const;

    ExitStatus request(const QString& item, QString& text) const;
    ExitStatus poke(const QString& item, const QString& text) const;

    QDBusConnection& bus() { return m_bus; }

private:
    ExitStatus call(const QString& method, const QVariantList& arguments, const QString& item,
                    QString* result) const;

    QDBusConnection m_bus;
};

} // namespace mnsx::linkclient
