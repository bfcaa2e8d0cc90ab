#include "settings/settingslocation.h"

#include "settings/options.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mnsx {

namespace {

constexpr const char* FileName = "MNSX.INI";
// Where the install puts the program below its prefix (set by the build, from the
// same value the install rules use).
constexpr const char* InstallDir = MNSX_APP_INSTALL_DIR;

// The user's home folder: $HOME, else the password database's entry.
std::string homeFolder()
{
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        return home;
    }
    if (const passwd* entry = ::getpwuid(::getuid());
        entry && entry->pw_dir && entry->pw_dir[0] == '/') {
        return entry->pw_dir;
    }
    return {};
}

// A new file can be made in the folder (and an old one replaced) by this user, with
// the rights the process has now.
bool folderWritable(const std::string& appFolder)
{
    const std::string folder = appFolder.empty() ? std::string(".") : appFolder;
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool exists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

} // namespace

std::string perUserOptionsPath()
{
    // Relative values are to be ignored, so the place never depends on the current folder.
    std::string config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') {
        config = xdg;
    } else {
        const std::string home = homeFolder();
        if (home.empty()) {
            return {};
        }
        config = home + "/.config";
    }
    if (config.back() != '/') {
        config += '/';
    }
    return config + "mensurix/" + FileName;
}

bool isInstalledFolder(const std::string& appFolder)
{
    // The install puts the program in PREFIX/lib/mensurix; the names are compared as
    // they stand, so "lib/mensurix" is matched only at a folder boundary.
    std::string_view folder(appFolder);
    while (folder.size() > 1 && folder.back() == '/') {
        folder.remove_suffix(1);
    }
    const std::string_view installDir = InstallDir;
    return folder.size() > installDir.size() && folder.ends_with(installDir) &&
           folder[folder.size() - installDir.size() - 1] == '/';
}

std::string optionsReadPath(const std::string& appFolder)
{
    const std::string own = appFolder + FileName;
    if (!isInstalledFolder(appFolder) && folderWritable(appFolder)) {
        return own;
    }
    const std::string perUser = perUserOptionsPath();
    return !perUser.empty() && exists(perUser) ? perUser : own;
}

OptionsPlace optionsWritePlace(const std::string& appFolder)
{
    const bool installed = isInstalledFolder(appFolder);
    const std::string own = appFolder + FileName;
    if (!installed && folderWritable(appFolder)) {
        return {own, false};
    }
    const std::string perUser = perUserOptionsPath();
    if (!perUser.empty()) {
        return {perUser, true};
    }
    return {installed ? std::string() : own, false};
}

bool makeOptionsFolder(const std::string& path)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) {
        return true; // the current folder
    }
    // Folder by folder from the top, so that each new one gets its mode as made;
    // one that appears meanwhile is as good as one made here.
    std::filesystem::path partial;
    for (const auto& part : folder) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
    }
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool saveOptionsAtClose(const std::string& appFolder, RoundingOptions options, std::string& refusal)
{
    refusal.clear();
    const OptionsPlace place = optionsWritePlace(appFolder);
    if (place.path.empty()) {
        refusal = "no folder of the user's own to keep them in (no home folder, and "
                  "XDG_CONFIG_HOME is not an absolute path)";
        return false;
    }
    if (!makeOptionsFolder(place.path)) {
        return false;
    }
    profile::WriteRules rules;
    rules.ownFolderOnly = place.perUser;
    return saveOptions(place.path, options, rules, &refusal);
}

} // namespace mnsx
