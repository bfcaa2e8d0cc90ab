#pragma once

#include <string>
#include <vector>

namespace mnsx {

// Where the window's program keeps its files, seen from a tool beside it: the tool's own folder
// (the build tree's bin/, or a folder the program was copied into with its MNSX.DAT),
// then the installed tree, where the program and its data file live in
// <prefix>/lib/mensurix/ and the tools in <prefix>/bin/ or <prefix>/libexec/. Each ends in "/".
std::vector<std::string> programFolderCandidates();

// The first candidate that holds MNSX.DAT; empty when none does. optionsReadPath() of
// it names the file the window reads its options from.
std::string findProgramFolder();

} // namespace mnsx
