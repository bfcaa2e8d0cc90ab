#include "settings/appfolder.h"

#include <filesystem>
#include <system_error>

namespace mnsx {

std::string appFolder()
{
    // The kernel's own record of the running executable, links resolved: the folder
    // it was started from, not the current folder.
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) {
        return {};
    }
    return withTrailingSeparator(exe.parent_path().string());
}

std::string withTrailingSeparator(std::string folder)
{
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

} // namespace mnsx
