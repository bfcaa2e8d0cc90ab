// mnsx-dat: the unit catalogue's build tool. `compile` turns the readable source into
// the data file the program loads, `dump` turns a data file back into that source,
// `check` reports what a data file's unit lists can reach and what its units share
// (a symbol, a factor) without a listed reason. All reading and writing of
// the data file goes through the core's loader and writer, so the tool sees a file
// exactly as the program does.

#include "buttonhosts.h"
#include "cataloguereport.h"
#include "sharing.h"
#include "sourcereader.h"
#include "sourcewriter.h"

#include "catalogue/catalogue.h"
#include "catalogue/catalogueloader.h"
#include "process/standardstreams.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

enum ExitStatus {
    Success = 0,
    CheckFailed = 1, // unreachable units, or shares not listed
    UsageError = 2,
    FileError = 3,
    Malformed = 4,
};

constexpr const char* HelpText =
    R"(Usage: mnsx-dat COMMAND ...

  compile SOURCE OUT.DAT  Compile the catalogue source (UTF-8, tab-separated) into
                          the data file OUT.DAT. Every malformed line is reported
                          as SOURCE:LINE: error: ...; nothing is written then.
  dump IN.DAT             Print the data file in source form on standard output;
                          compiling that text gives IN.DAT again.
  check IN.DAT [EXCEPTIONS]
                          Print the category count, each category's units, the
                          total, every unit the lists can never reach (a blank
                          name ends a category's list), every symbol that names
                          units of more than one category, every set of units of
                          one category with the same factor, and an estimate of
                          the category button columns. A share is an error unless
                          the EXCEPTIONS file lists it with its reason.
  --help                  Print this text.

Source lines: "kind<TAB>name<TAB>factor" header, then "category<TAB>NAME" and
"unit<TAB>NAME<TAB>FACTOR"; "#" comment lines and blank lines are skipped. Escapes
in fields: \\ \t \n \r \xHH. Category 7 must be Temperature with Celsius,
Fahrenheit, Kelvin and Rankine first (an error otherwise; a warning when the
source has fewer than 7 categories).

Exceptions lines: "kind<TAB>names<TAB>reason" header, then
"symbol<TAB>SYMBOL<TAB>CATEGORY<TAB>CATEGORY...<TAB>REASON" and
"factor<TAB>CATEGORY<TAB>UNIT<TAB>UNIT...<TAB>REASON", each naming the whole set
that shares; a symbol is the bracketed end of a unit name ("Litre [L]").

Exit status:
  0  success
  1  check: some units can never be reached, or a symbol or a factor is shared
     without being listed, or a listed share is not in the data file
  2  usage error
  3  a file, standard input or output included, cannot be read or written; a data
     file that is missing or not a regular file
  4  compile: the source is malformed; dump, check: the program would refuse the
     data file; check: the exceptions file is malformed
)";

// Returns the status as well as printing the message, so main can report a problem and leave in
// one return statement.
int usage(const std::string& problem)
{
    std::cerr << "mnsx-dat: " << problem << "\nTry 'mnsx-dat --help'.\n";
    return UsageError;
}

// The source, read to its end: a file or a stream (a pipe, a process substitution).
std::optional<std::string> readFile(const std::string& path)
{
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) {
        std::cerr << "mnsx-dat: cannot open " << path << ": " << std::strerror(errno) << "\n";
        return std::nullopt;
    }
    std::string bytes;
    char chunk[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) {
        bytes.append(chunk, got);
    }
    const bool failed = mnsx::inputFailed(in, "mnsx-dat", path.c_str());
    std::fclose(in);
    if (failed) {
        return std::nullopt;
    }
    return bytes;
}

// What a command that printed on standard output ends with: status, unless the output
// was lost.
int printed(int status)
{
    std::cout.flush();
    return mnsx::outputWritten(stdout, "mnsx-dat") && std::cout ? status : FileError;
}

// Opening empties an existing file at once, so call this only when the bytes to write are complete
// and checked.
bool writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing writes out what is still buffered, so an error that shows only then, such as a full
    // disk, is seen by the test below.
    out.close();
    if (!out) {
        std::cerr << "mnsx-dat: cannot write " << path << ": " << std::strerror(errno) << "\n";
        return false;
    }
    return true;
}

// Loads the data file as the program does (a regular file only, read no further than
// the records it declares; a missing one is not created), then hands it to use. Ends
// with FileError or Malformed (after a message) when it cannot be read or the program
// would refuse it.
int withDataFile(const std::string& path, const std::function<int(const mnsx::Catalogue&)>& use)
{
    auto catalogue = std::make_unique<mnsx::Catalogue>();
    const mnsx::LoadStatus status =
        mnsx::loadCatalogue(path, *catalogue, {}, mnsx::MissingFile::Refuse);
    if (!status.ok) {
        std::cerr << "mnsx-dat: " << status.message << "\n";
        return status.unreadable ? FileError : Malformed;
    }
    return use(*catalogue);
}

// Prints a source's messages as PATH:LINE: error: ...; false when one is an error.
bool reported(const std::string& path, const mnsx::dat::SourceReport& report)
{
    for (const mnsx::dat::SourceMessage& message : report.messages) {
        std::cerr << path;
        if (message.line > 0) {
            std::cerr << ":" << message.line;
        }
        std::cerr << (message.isError ? ": error: " : ": warning: ") << message.text << "\n";
    }
    return !report.hasErrors();
}

int compile(const std::string& sourcePath, const std::string& outPath)
{
    const std::optional<std::string> source = readFile(sourcePath);
    if (!source) {
        return FileError;
    }
    auto catalogue = std::make_unique<mnsx::Catalogue>();
    if (!reported(sourcePath, mnsx::dat::readSource(*source, *catalogue))) {
        return Malformed;
    }
    return writeFile(outPath, mnsx::writeCatalogue(*catalogue)) ? Success : FileError;
}

int dump(const std::string& path)
{
    return withDataFile(path, [](const mnsx::Catalogue& catalogue) {
        const std::string source = mnsx::dat::writeSource(catalogue);
        std::fwrite(source.data(), 1, source.size(), stdout);
        return printed(Success);
    });
}

int check(const std::string& path, const std::optional<std::string>& exceptionsPath)
{
    mnsx::dat::SharingExceptions exceptions;
    if (exceptionsPath) {
        const std::optional<std::string> text = readFile(*exceptionsPath);
        if (!text) {
            return FileError;
        }
        if (!reported(*exceptionsPath, mnsx::dat::readExceptions(*text, exceptions))) {
            return Malformed;
        }
    }
    return withDataFile(path, [&exceptions](const mnsx::Catalogue& catalogue) {
        const mnsx::dat::CatalogueReport report = mnsx::dat::reportCatalogue(catalogue);
        const mnsx::dat::SharingReport sharing = mnsx::dat::checkSharing(catalogue, exceptions);
        std::cout << report.text << sharing.text;
        return printed(report.allReachable && sharing.problems == 0 ? Success : CheckFailed);
    });
}

} // namespace

int main(int argc, char** argv)
{
    if (!mnsx::openClosedStandardStreams()) {
        return FileError;
    }
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        return usage("a command is needed");
    }
    const std::string& command = args.front();
    if (command == "--help" || command == "-h") {
        std::cout << HelpText;
        return printed(Success);
    }
    if (command == "compile") {
        return args.size() == 3 ? compile(args[1], args[2])
                                : usage("compile takes SOURCE and OUT.DAT");
    }
    if (command == "dump") {
        return args.size() == 2 ? dump(args[1]) : usage("dump takes IN.DAT");
    }
    if (command == "check") {
        if (args.size() == 2 || args.size() == 3) {
            return check(args[1], args.size() == 3 ? std::optional(args[2]) : std::nullopt);
        }
        return usage("check takes IN.DAT and optionally EXCEPTIONS");
    }
    return usage("unknown command '" + command + "'");
}
