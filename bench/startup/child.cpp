/*
 * Starts a program in a controlled environment, watches it through /proc and ends it.
 * childEnvironment builds the variables that spawnProgram passes on; the pid it returns then
 * serves isRunning, readMemory and readCpuTime until stopProgram reaps the process. After that the
 * system may give the pid to another process, so it must not be used again. TempFolder holds the
 * files of a run.
 */
#include "child.h"

#include "monotonic.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace mnsx::bench {

TempFolder::TempFolder(const char* prefix)
{
    // mkdtemp replaces the six X characters in place, so it needs a writable string. On failure
    // m_path stays empty, which makes ok() false and leaves the destructor nothing to remove.
    std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + ".XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr)
        m_path = pattern + "/";
}

TempFolder::~TempFolder()
{
    if (m_path.empty())
        return;
    // With an error code remove_all reports failure without throwing a filesystem error out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

bool TempFolder::copyIn(const std::string& file) const
{
    std::error_code ec;
    const std::filesystem::path from(file);
    std::filesystem::copy_file(from, m_path + from.filename().string(),
                               std::filesystem::copy_options::overwrite_existing, ec);
    return !ec;
}

std::vector<std::string> childEnvironment(const ChildSettings& settings)
{
    // The equals sign is part of each prefix, so a longer name that merely begins the same way is
    // kept. All seven are dropped, but only four can come back below; an empty display or
    // runtimeDir leaves its variable unset.
    static const char* const Replaced[] = {"QT_QPA_PLATFORM=",      "DISPLAY=",
                                           "WAYLAND_DISPLAY=",      "DBUS_SESSION_BUS_ADDRESS=",
                                           "DBUS_STARTER_ADDRESS=", "DBUS_STARTER_BUS_TYPE=",
                                           "XDG_RUNTIME_DIR="};
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        bool replaced = false;
        for (const char* name : Replaced)
            replaced = replaced || std::strncmp(*e, name, std::strlen(name)) == 0;
        if (!replaced)
            env.emplace_back(*e);
    }
    env.push_back("QT_QPA_PLATFORM=" + settings.platform);
    if (!settings.display.empty())
        env.push_back("DISPLAY=" + settings.display);
    env.push_back("DBUS_SESSION_BUS_ADDRESS=" + settings.busAddress);
    if (!settings.runtimeDir.empty())
        env.push_back("XDG_RUNTIME_DIR=" + settings.runtimeDir);
    return env;
}

Spawned spawnProgram(const std::string& program, const std::vector<std::string>& environment,
                     const std::string& errPath)
{
    std::vector<char*> envp;
    // Only pointers are stored, so the strings in environment must stay unchanged until
    // posix_spawn has returned.
    for (const std::string& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    Spawned spawned;
    spawned.spawnedAt = monotonicSeconds();
    // posix_spawn returns an error number and does not promise a usable pid on failure, so -1 is
    // set here for the caller to test.
    if (posix_spawn(&spawned.pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0)
        spawned.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return spawned;
}

bool isRunning(pid_t pid)
{
    // With WNOHANG, si_pid stays 0 while the child has not ended. WNOWAIT leaves an ended child's
    // status in place for stopProgram to collect.
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

int stopProgram(pid_t pid)
{
    int status = 0;
    ::kill(pid, SIGTERM);
    // 500 waits of 10 ms give the program about five seconds to end by itself. SIGKILL cannot be
    // caught, so the wait after it may block.
    for (int waited = 0; waited < 500; ++waited) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return status;
        ::usleep(10000);
    }
    ::kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return status;
}

// Lines that are not found leave zeros, as for a process that has gone. 51200 kB becomes 50 MiB.
Memory readMemory(pid_t pid)
{
    Memory memory;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        double kib = 0;
        if (std::sscanf(line.c_str(), "VmHWM: %lf kB", &kib) == 1)
            memory.peakMiB = kib / 1024.0;
        else if (std::sscanf(line.c_str(), "VmRSS: %lf kB", &kib) == 1)
            memory.residentMiB = kib / 1024.0;
    }
    return memory;
}

CpuTime readCpuTime(pid_t pid)
{
    CpuTime time;
    std::error_code ec;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double onCpuNs = 0;
        // A thread that ends between the listing and this read gives no number and is skipped.
        if (!(schedstat >> onCpuNs))
            continue;
        time.allMs += onCpuNs / 1e6;
        // On Linux the main thread's id equals the process id.
        if (task.path().filename() == std::to_string(pid))
            time.mainMs += onCpuNs / 1e6;
    }
    return time;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace mnsx::bench
