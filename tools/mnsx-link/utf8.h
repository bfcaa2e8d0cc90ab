#pragma once

#include <string>
#include <string_view>

namespace mnsx::linkclient {

// The bus carries only well-formed UTF-8. In a command-line argument that is not, each
// byte that starts no well-formed sequence becomes U+FFFD, as Qt's decoder reads it.
std::string wellFormedUtf8(std::string_view bytes);

// Item names match without regard to case; they are ASCII.
bool equalIgnoringAsciiCase(std::string_view a, std::string_view b);

} // namespace mnsx::linkclient
