#pragma once

#include <cstdio>

namespace mnsx {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that the next file
// or socket the program opens cannot take a standard stream's number: a program started
// with standard output closed would otherwise write its output into whatever it opened
// first (its bus connection, its data file). Standard input is opened for writing only and
// the two outputs for reading only, so that using a stream that was closed still fails, as
// it would have, rather than reading nothing or writing into nothing. Called first thing in
// every program's main, before anything else is opened; false when /dev/null cannot be
// opened, and the program should then stop at once.
bool openClosedStandardStreams();

// Flushes stream and tells whether all that was written to it got there. When not, says
// so on standard error as "PROGRAM: cannot write WHAT: REASON". A tool asks before it
// ends with success, and wherever it should stop once its output is being lost.
bool outputWritten(std::FILE* stream, const char* program, const char* what = "standard output");

// Whether stream (read up to its end) met a read error rather than its end; when it did,
// says so on standard error as "PROGRAM: cannot read WHAT: REASON".
bool inputFailed(std::FILE* stream, const char* program, const char* what = "standard input");

} // namespace mnsx
