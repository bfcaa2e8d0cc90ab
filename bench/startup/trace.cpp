/*
 * Turns the marked lines of a program's error output into timed steps, then gathers each step's
 * times across several runs.
 */
#include "trace.h"

#include <sstream>

namespace mnsx::bench {

std::vector<TraceStep> parseTrace(const std::string& text, double spawnedAt)
{
    std::vector<TraceStep> steps;
    std::istringstream lines(text);
    std::string line;
    static const std::string Mark = "mnsx-trace ";
    while (std::getline(lines, line)) {
        if (line.compare(0, Mark.size(), Mark) != 0)
            continue;
        std::istringstream fields(line.substr(Mark.size()));
        double seconds = 0;
        std::string name;
        if (!(fields >> seconds))
            continue;
        std::getline(fields >> std::ws, name);
        // A mark at 12.5 s with the spawn at 12.25 s gives 250 ms.
        steps.push_back({name, (seconds - spawnedAt) * 1000.0});
    }
    return steps;
}

std::vector<StepTimes> stepTimes(const std::vector<std::vector<TraceStep>>& traces)
{
    std::vector<StepTimes> result;
    if (traces.empty())
        return result;
    // The first trace decides which steps are reported and in what order; steps found only in
    // later traces are left out.
    for (const TraceStep& s : traces.front())
        result.push_back({s.name, {}, {}});
    for (const std::vector<TraceStep>& trace : traces) {
        for (StepTimes& wanted : result) {
            // Each step is measured from the one before it in the same trace: marks at 10 and 25
            // ms give the second a step of 15.
            double previous = 0;
            for (const TraceStep& s : trace) {
                if (s.name == wanted.name) {
                    wanted.at.push_back(s.ms);
                    wanted.step.push_back(s.ms - previous);
                    break;
                }
                previous = s.ms;
            }
        }
    }
    return result;
}

} // namespace mnsx::bench
