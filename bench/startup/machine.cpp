/*
 * Puts the number of online cores, the processor model and the three load averages into one line
 * of text.
 */
#include "machine.h"

#include <fstream>

#include <unistd.h>

namespace mnsx::bench {

std::string machineSummary()
{
    std::string model = "unknown CPU";
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuinfo, line);) {
        // The first match is enough, and the 2 skips the colon and the space after it.
        if (line.rfind("model name", 0) == 0) {
            model = line.substr(line.find(':') + 2);
            break;
        }
    }
    std::ifstream loadavg("/proc/loadavg");
    std::string one, five, fifteen;
    loadavg >> one >> five >> fifteen;
    return std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " cores, " + model + ", load average " +
           one + " " + five + " " + fifteen;
}

} // namespace mnsx::bench
