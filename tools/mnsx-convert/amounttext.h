#pragma once

#include <string_view>

namespace mnsx::convertcli {

// The part of an amount text that the number reader leaves unread: what follows the
// number once blanks, tabs and line feeds (which the reader skips wherever they stand)
// are set aside. Empty when the whole text was read, or holds no number character at all
// beyond blanks.
std::string_view unreadTail(std::string_view amount);

} // namespace mnsx::convertcli
