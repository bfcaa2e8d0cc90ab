#include "amounttext.h"

#include "conversion/numberreader.h"

namespace mnsx::convertcli {

std::string_view unreadTail(std::string_view amount)
{
    // The window's amount box flags the same part: what numberLength() leaves.
    const std::string_view tail = amount.substr(numberLength(amount));
    if (tail.find_first_not_of(" \t\n") == std::string_view::npos)
        return {};
    return tail;
}

} // namespace mnsx::convertcli
