#pragma once

#include <string>
#include <vector>

struct DBusConnection;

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
    // Standard output or error could not be written; also when a closed standard stream
    // cannot be replaced by /dev/null at start.
    OutputError = 5,
};

// Reports a failure on standard error as "mnsx-link: ...".
void complain(const std::string& message);

// The converter's link as seen from the session bus, through a private libdbus
// connection used from this thread alone. Every failure is explained on standard error
// once, here, and comes back as the exit status to end with. Texts are UTF-8.
class LinkClient {
public:
    LinkClient();
    ~LinkClient();
    LinkClient(const LinkClient&) = delete;
    LinkClient& operator=(const LinkClient&) = delete;

    // Connects to the session bus; Ok, or BusError with the reason printed.
    ExitStatus connect();

    ExitStatus request(const std::string& item, std::string& text) const;
    ExitStatus poke(const std::string& item, const std::string& text) const;

    DBusConnection* connection() const { return m_connection; }

private:
    ExitStatus call(const char* method, const std::vector<std::string>& arguments,
                    const std::string& item, std::string* result) const;

    DBusConnection* m_connection = nullptr;
};

} // namespace mnsx::linkclient
