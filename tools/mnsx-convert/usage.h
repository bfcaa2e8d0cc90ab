#pragma once

namespace mnsx::convertcli {

// --help, on standard output.
void printHelp();
// After a usage error, on standard error.
void printSynopsis();

} // namespace mnsx::convertcli
