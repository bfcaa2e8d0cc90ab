#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace mnsx::bench {

// A fresh temporary folder, removed with everything in it when this goes.
class TempFolder {
public:
    explicit TempFolder(const char* prefix = "mnsx-bench");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool ok() const { return !m_path.empty(); }
    // Ends in "/".
    const std::string& path() const { return m_path; }
    // Copies file into the folder under its own name; false when that fails.
    bool copyIn(const std::string& file) const;

private:
    std::string m_path;
};

// What a measured program sees: the platform plugin, the display, the bus. Everything
// else is inherited, the same for every program.
struct ChildSettings {
    std::string platform; // QT_QPA_PLATFORM: "offscreen" or "xcb"
    std::string display;  // DISPLAY for xcb
    std::string busAddress;
    std::string runtimeDir; // XDG_RUNTIME_DIR
};

std::vector<std::string> childEnvironment(const ChildSettings& settings);

struct Spawned {
    pid_t pid = -1;
    double spawnedAt = 0; // CLOCK_MONOTONIC seconds taken just before the spawn
};

// Starts program with no arguments; its standard output is thrown away and its
// standard error goes to errPath.
Spawned spawnProgram(const std::string& program, const std::vector<std::string>& environment,
                     const std::string& errPath);

// True while the process has not ended (it is not reaped).
bool isRunning(pid_t pid);

// SIGTERM, then SIGKILL after a grace time; reaps it. Returns its wait status.
int stopProgram(pid_t pid);

struct Memory {
    double peakMiB = 0;     // VmHWM
    double residentMiB = 0; // VmRSS
};
Memory readMemory(pid_t pid);

// CPU time the process has used so far, from the scheduler's per-thread figures:
// its main thread alone, and all its threads.
struct CpuTime {
    double mainMs = 0;
    double allMs = 0;
};
CpuTime readCpuTime(pid_t pid);

std::string readFile(const std::string& path);

} // namespace mnsx::bench
