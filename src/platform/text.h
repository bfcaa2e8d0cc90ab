#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace mnsx::platform {

// The program's texts are Windows-1252 bytes; Qt shows Unicode.
QString fromAnsi(std::string_view bytes);
std::string toAnsi(const QString& text);

} // namespace mnsx::platform
