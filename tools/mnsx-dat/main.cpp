// mnsx-dat: the unit catalogue's build tool. `compile` turns the readable source into
// the data file the program loads, `dump` turns a data file back into that source,
// `check` reports what a data file's unit lists can reach. All reading and writing of
// the data file goes through the core's loader and writer, so the tool sees a file
// exactly as the program does.

#include "buttonhosts.h"
#include "cataloguereport.h"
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
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace {

enum ExitStatus {
    Success = 0,
    Unreachable = 1,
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
  check IN.DAT            Print the category count, each category's units, the
                          total, every unit the lists can never reach (a blank
                          name ends a category's list) and an estimate of the
                          category button columns.
  --help                  Print this text.

Source lines: "kind<TAB>name<TAB>factor" header, then "category<TAB>NAME" and
"unit<TAB>NAME<TAB>FACTOR"; "#" comment lines and blank lines are skipped. Escapes
in fields: \\ \t \n \r \xHH. Category 7 must be Temperature with Celsius,
Fahrenheit, Kelvin and Rankine first (an error otherwise; a warning when the
source has fewer than 7 categories).

Exit status:
  0  success
  1  check: some units can never be reached
  2  usage error
  3  a file cannot be read or written
  4  compile: the source is malformed; dump, check: the program would refuse the
     data file
)";

int usage(const std::string& problem)
{
    std::cerr << "mnsx-dat: " << problem << "\nTry 'mnsx-dat --help'.\n";
    return UsageError;
}

std::optional<std::string> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "mnsx-dat: cannot open " << path << ": " << std::strerror(errno) << "\n";
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) {
        std::cerr << "mnsx-dat: cannot read " << path << "\n";
        return std::nullopt;
    }
    return bytes.str();
}

bool writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::cerr << "mnsx-dat: cannot write " << path << ": " << std::strerror(errno) << "\n";
        return false;
    }
    return true;
}

// Reads the data file and loads it as the program would, then hands it to use. Ends
// with FileError or Malformed (after a message) when it cannot be read or the program
// would refuse it.
int withDataFile(const std::string& path, const std::function<int(const mnsx::Catalogue&)>& use)
{
    const std::optional<std::string> bytes = readFile(path);
    if (!bytes) {
        return FileError;
    }
    auto catalogue = std::make_unique<mnsx::Catalogue>();
    const mnsx::LoadStatus status =
        mnsx::readCatalogue(std::as_bytes(std::span(bytes->data(), bytes->size())), *catalogue);
    if (!status.ok) {
        std::cerr << "mnsx-dat: " << path << ": " << status.message << "\n";
        return Malformed;
    }
    return use(*catalogue);
}

int compile(const std::string& sourcePath, const std::string& outPath)
{
    const std::optional<std::string> source = readFile(sourcePath);
    if (!source) {
        return FileError;
    }
    auto catalogue = std::make_unique<mnsx::Catalogue>();
    const mnsx::dat::SourceReport report = mnsx::dat::readSource(*source, *catalogue);
    for (const mnsx::dat::SourceMessage& message : report.messages) {
        std::cerr << sourcePath;
        if (message.line > 0) {
            std::cerr << ":" << message.line;
        }
        std::cerr << (message.isError ? ": error: " : ": warning: ") << message.text << "\n";
    }
    if (report.hasErrors()) {
        return Malformed;
    }
    return writeFile(outPath, mnsx::writeCatalogue(*catalogue)) ? Success : FileError;
}

int dump(const std::string& path)
{
    return withDataFile(path, [](const mnsx::Catalogue& catalogue) {
        const std::string source = mnsx::dat::writeSource(catalogue);
        std::fwrite(source.data(), 1, source.size(), stdout);
        return std::fflush(stdout) == 0 ? Success : FileError;
    });
}

int check(const std::string& path)
{
    return withDataFile(path, [](const mnsx::Catalogue& catalogue) {
        const mnsx::dat::CatalogueReport report = mnsx::dat::reportCatalogue(catalogue);
        std::cout << report.text << std::flush;
        return report.allReachable ? Success : Unreachable;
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
        return Success;
    }
    if (command == "compile") {
        return args.size() == 3 ? compile(args[1], args[2])
                                : usage("compile takes SOURCE and OUT.DAT");
    }
    if (command == "dump") {
        return args.size() == 2 ? dump(args[1]) : usage("dump takes IN.DAT");
    }
    if (command == "check") {
        return args.size() == 2 ? check(args[1]) : usage("check takes IN.DAT");
    }
    return usage("unknown command '" + command + "'");
}
