#include "platform/text.h"

#include "catalogue/windows1252.h"

namespace mnsx::platform {

QString fromAnsi(std::string_view bytes)
{
    // Bytes below 0x80 are ASCII in both; the common case needs no table.
    bool ascii = true;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return QString::fromStdU16String(windows1252ToUtf16(bytes));
}

std::string toAnsi(const QString& text)
{
    return utf16ToWindows1252(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                  static_cast<size_t>(text.size())));
}

} // namespace mnsx::platform
