#pragma once

#include <string_view>

namespace mnsx::convertcli {

// The part of an amount text that the number reader leaves unread, as the window's
// amount box marks it: what follows the number and the blanks, tabs and line feeds
// around it. Empty when the whole text was read or the text holds only blanks.
std::string_view unreadTail(std::string_view amount);

} // namespace mnsx::convertcli
