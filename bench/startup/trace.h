#pragma once

#include <string>
#include <vector>

namespace mnsx::bench {

struct TraceStep {
    std::string name;
    double ms = 0; // from the spawn
};

// The "mnsx-trace <CLOCK_MONOTONIC seconds> <step>" lines of a program's standard
// error, as milliseconds after spawnedAt (monotonic seconds), in the order printed.
std::vector<TraceStep> parseTrace(const std::string& text, double spawnedAt);

// For every step of the first trace: when it was reached, and how long it took since the
// step before it (the spawn, for the first), one value per trace that has the step.
struct StepTimes {
    std::string name;
    std::vector<double> at;
    std::vector<double> step;
};
std::vector<StepTimes> stepTimes(const std::vector<std::vector<TraceStep>>& traces);

} // namespace mnsx::bench
