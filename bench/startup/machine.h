#pragma once

#include <string>

namespace mnsx::bench {

// "15 cores, <CPU model>, load average 0.52 0.40 0.33": what a table's figures depend
// on besides the program, printed above every table.
std::string machineSummary();

} // namespace mnsx::bench
