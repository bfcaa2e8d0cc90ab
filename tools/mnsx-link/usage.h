#pragma once

namespace mnsx::linkclient {

// The full manual, for --help, on standard output.
void printManual();
// The synopsis after a usage error, on standard error.
void printSynopsis();

} // namespace mnsx::linkclient
