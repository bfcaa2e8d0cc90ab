// mnsx-link: a command-line client for the converter's link on the session bus.

#include "advise.h"
#include "linkclient.h"
#include "usage.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <string>

using namespace mnsx::linkclient;

namespace {

struct Command {
    const char* name;
    int argumentCount;
};

constexpr Command Commands[] = {{"request", 1}, {"poke", 2}, {"advise", 1}, {"convert", 4}};

ExitStatus usageError(const std::string& reason)
{
    std::fprintf(stderr, "mnsx-link: %s\n", reason.c_str());
    printSynopsis();
    std::fputs("Try 'mnsx-link --help' for more.\n", stderr);
    return UsageError;
}

ExitStatus printLine(const QString& text)
{
    const QByteArray line = text.toUtf8();
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    return std::fflush(stdout) == 0 ? Ok : BusError;
}

ExitStatus convert(const LinkClient& client, const QStringList& values)
{
    // The order a client must keep: a category poked after the units resets them.
    static const char* const Targets[] = {"Category", "FromUnit", "ToUnit", "SetAmt"};
    for (int i = 0; i < 4; ++i) {
        if (const ExitStatus status = client.poke(QLatin1String(Targets[i]), values[i]);
            status != Ok) {
            return status;
        }
    }
    QString result;
    if (const ExitStatus status = client.request(QStringLiteral("ToAmt"), result); status != Ok) {
        return status;
    }
    return printLine(result);
}

ExitStatus run(const char* command, const QStringList& args)
{
    LinkClient client(QDBusConnection::sessionBus());
    if (const ExitStatus status = client.checkBus(); status != Ok) {
        return status;
    }
    if (std::strcmp(command, "request") == 0) {
        QString text;
        const ExitStatus status = client.request(args[0], text);
        return status == Ok ? printLine(text) : status;
    }
    if (std::strcmp(command, "poke") == 0) {
        return client.poke(args[0], args[1]);
    }
    if (std::strcmp(command, "advise") == 0) {
        Advise advise(client, args[0]);
        return advise.run();
    }
    return convert(client, args);
}

} // namespace

int main(int argc, char* argv[])
{
    // The terminal hands over UTF-8 whatever the locale says, and that is what goes out.
    QStringList args;
    for (int i = 2; i < argc; ++i) {
        args << QString::fromUtf8(argv[i]);
    }
    const char* command = argc > 1 ? argv[1] : nullptr;

    if (command == nullptr) {
        return usageError("no command given");
    }
    if (std::strcmp(command, "--help") == 0 || std::strcmp(command, "-h") == 0) {
        printManual();
        return Ok;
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
    if (args.size() != known->argumentCount) {
        return usageError(args.size() < known->argumentCount ? "too few arguments"
                                                             : "too many arguments");
    }

    QCoreApplication app(argc, argv);
    return run(command, args);
}
