#pragma once

#include <optional>
#include <string>

namespace mnsx::platform::clipboard {

// The system clipboard in its plain-text form, as Windows-1252 text.
void clear();
void setText(const std::string& text);
// The text on the clipboard, or nothing when it holds no text (empty, or only images
// or other formats).
std::optional<std::string> text();

} // namespace mnsx::platform::clipboard
