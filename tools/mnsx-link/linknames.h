#pragma once

// The converter's link as the session bus knows it, for the plain libdbus programs that
// call it: mnsx-link, and the search service when it opens the window at a result.

namespace mnsx::linkclient {

inline constexpr const char* ServiceName = "org.mensurix.MNSX50";
inline constexpr const char* ObjectPath = "/Convert";
inline constexpr const char* InterfaceName = "org.mensurix.Link";
inline constexpr const char* UnknownItemError = "org.mensurix.Link.Error.UnknownItem";

} // namespace mnsx::linkclient
