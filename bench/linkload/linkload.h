#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace mnsx::e2e {
class Stage;
}

namespace mnsx::linkload {

struct LoadOptions {
    int calls = 20000;
    std::uint32_t seed = 1;
    // Share of pokes that carry a 64 KiB text; they dominate the bytes on the bus.
    double bigTextShare = 0.01;
    bool standardCatalogue = true;
    bool offscreen = false; // else the program draws on the stage's display
};

// What the storm and the checks after it found. Times are in nanoseconds.
struct LoadReport {
    int calls = 0;
    int replies = 0;        // answered as expected (a reply, or the error the call asked for)
    int expectedErrors = 0; // among those: UnknownItem for a made-up name, NotSupported
    int failures = 0;       // any other answer, or none
    QStringList failureSamples;
    std::int64_t elapsedNs = 0;
    std::map<QString, std::vector<std::int64_t>> roundTrips; // by kind of call

    int toAmtSignals = 0;
    int foreignSignals = 0; // Changed for another item despite the arg0 rule
    QStringList inconsistencies;

    bool ok() const { return failures == 0 && inconsistencies.isEmpty() && foreignSignals == 0; }
};

// Starts the converter on the stage, holds an advise on ToAmt from a second
// connection, sends options.calls random calls from a first one, then checks that the
// program's state is consistent and that it still answers. The converter is left
// running; the caller ends it (its exit status is part of the verdict).
class LoadRun {
public:
    explicit LoadRun(const e2e::Stage& stage);
    ~LoadRun();

    bool startConverter(const LoadOptions& options, QString* error);
    LoadReport run(const LoadOptions& options);
    // SIGTERM: true when the program was still running and ended with status 0.
    bool endConverter(QString* error);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Median and 99th percentile (nearest rank) of a sample.
struct Percentiles {
    std::int64_t median = 0;
    std::int64_t p99 = 0;
};
Percentiles percentiles(std::vector<std::int64_t> sample);

} // namespace mnsx::linkload
