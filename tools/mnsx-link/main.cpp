// mnsx-link: a command-line client for the converter's link on the session bus.

#include "advise.h"
#include "convert.h"
#include "linkclient.h"
#include "process/standardstreams.h"
#include "usage.h"
#include "utf8.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace mnsx::linkclient;

namespace {

struct Command {
    const char* name;
    // Counts what follows the command's name, so "poke ITEM TEXT" has 2.
    std::size_t argumentCount;
};

// run tests for the first three names and treats whatever is left as convert, so a new entry here
// needs its own branch there.
constexpr Command Commands[] = {{"request", 1}, {"poke", 2}, {"advise", 1}, {"convert", 4}};

ExitStatus usageError(const std::string& reason)
{
    std::fprintf(stderr, "mnsx-link: %s\n", reason.c_str());
    printSynopsis();
    std::fputs("Try 'mnsx-link --help' for more.\n", stderr);
    return UsageError;
}

// Failure of either write is left for outputWritten to find, and turns a successful request into
// OutputError.
ExitStatus printLine(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    return mnsx::outputWritten(stdout, "mnsx-link") ? Ok : OutputError;
}

// Indexes args without checking, relying on main having matched their number to the command.
ExitStatus run(const char* command, const std::vector<std::string>& args)
{
    // Declared before Advise, which keeps a reference to it, and so destroyed after it.
    LinkClient client;
    if (const ExitStatus status = client.connect(); status != Ok) {
        return status;
    }
    if (std::strcmp(command, "request") == 0) {
        std::string text;
        const ExitStatus status = client.request(args[0], text);
        return status == Ok ? printLine(text) : status;
    }
    if (std::strcmp(command, "poke") == 0) {
        // A successful poke prints nothing; its status is the whole answer.
        return client.poke(args[0], args[1]);
    }
    if (std::strcmp(command, "advise") == 0) {
        Advise advise(client, args[0]);
        return advise.run();
    }
    std::string result;
    // args go in as typed: category, from unit, to unit, amount, the order in which convert pokes
    // them.
    const ExitStatus status = convert(client, args, result);
    return status == Ok ? printLine(result) : status;
}

} // namespace

int main(int argc, char* argv[])
{
    // Before the bus connection is made: it must never be taken for standard output.
    if (!mnsx::openClosedStandardStreams()) {
        return OutputError;
    }
    // The terminal hands over UTF-8 whatever the locale says, and that is what goes out.
    std::vector<std::string> args;
    // Skips the program's name and the command; with neither arguments nor command the loop does
    // not run.
    for (int i = 2; i < argc; ++i) {
        args.push_back(wellFormedUtf8(argv[i]));
    }
    const char* command = argc > 1 ? argv[1] : nullptr;

    if (command == nullptr) {
        return usageError("no command given");
    }
    // Tested before the table and the argument count, so help needs no session bus and ignores
    // further arguments.
    if (std::strcmp(command, "--help") == 0 || std::strcmp(command, "-h") == 0) {
        printManual();
        return mnsx::outputWritten(stdout, "mnsx-link") ? Ok : OutputError;
    }
    const Command* known = nullptr;
    for (const Command& c : Commands) {
        if (std::strcmp(command, c.name) == 0) {
            known = &c;
        }
    }
    if (known == nullptr) {
        return usageError(std::string("unknown command \"") + command + "\"");
    }
    // For example, "poke ITEM" has 1 argument against 2, too few, while "request A B" has 2
    // against 1, too many. Both end here, before any connection is made.
    if (args.size() != known->argumentCount) {
        return usageError(args.size() < known->argumentCount ? "too few arguments"
                                                             : "too many arguments");
    }
    return run(command, args);
}
