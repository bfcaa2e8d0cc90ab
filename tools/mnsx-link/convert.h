#pragma once

#include "linkclient.h"

#include <string>
#include <vector>

namespace mnsx::linkclient {

// `convert CATEGORY FROM TO AMOUNT`: pokes the four items in that order and reads the
// result into result, but only a result read while the window held exactly that
// category, those units and that amount. Another client driving the window meanwhile
// makes it try again, a few times; a value the window does not take, or a window that
// never holds still, ends it with BusError and the reason on standard error.
ExitStatus convert(const LinkClient& client, const std::vector<std::string>& values,
                   std::string& result);

} // namespace mnsx::linkclient
