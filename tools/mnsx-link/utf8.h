#pragma once

#include <string>
#include <string_view>

namespace mnsx::linkclient {

// The bus carries only well-formed UTF-8. A command-line argument that is not gets each
// malformed sequence (the longest start of one that breaks the rules, or a byte that
// starts none) replaced by U+FFFD, as a UTF-8 decoder reads it.
std::string wellFormedUtf8(std::string_view bytes);

// Item names match without regard to case; they are ASCII.
bool equalIgnoringAsciiCase(std::string_view a, std::string_view b);

} // namespace mnsx::linkclient
