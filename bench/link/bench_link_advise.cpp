// The advise client of bench_link as a program of its own, as another program holding an
// advise link would be: it holds a match rule on the link's Changed signal for one item
// and counts what arrives.
//
// bench_link_advise BUS-ADDRESS QtDBus|libdbus ITEM
//
// Prints "ready" once the rule is in force; then, for every line read from standard
// input, "received N others M last TEXT". Ends at the end of its input.

#include "plaindbusadviseclient.h"
#include "qtdbusadviseclient.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

using namespace mnsx::bench;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_link_advise BUS-ADDRESS QtDBus|libdbus ITEM\n");
        return 2;
    }
    const QString address = QString::fromLocal8Bit(argv[1]);
    const std::string library = argv[2];
    const QString item = QString::fromLocal8Bit(argv[3]);
    std::unique_ptr<AdviseClient> client;
    if (library == "QtDBus")
        client = std::make_unique<QtDBusAdviseClient>(address, item);
    else if (library == "libdbus")
        client = std::make_unique<PlainDBusAdviseClient>(address, item);
    if (!client || !client->isConnected()) {
        std::fprintf(stderr, "bench_link_advise: cannot hold an advise on %s with %s\n", argv[3],
                     argv[2]);
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    // The clients read their connections in threads of their own; this one only answers.
    for (std::string line; std::getline(std::cin, line);) {
        std::printf("received %d others %d last %s\n", client->received(), client->others(),
                    client->lastText().toUtf8().constData());
        std::fflush(stdout);
    }
    return 0;
}
