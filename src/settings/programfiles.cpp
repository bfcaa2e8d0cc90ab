#include "settings/programfiles.h"

#include "settings/appfolder.h"

#include <filesystem>
#include <system_error>

namespace mnsx {

std::vector<std::string> programFolderCandidates()
{
    const std::string own = appFolder();
    if (own.empty())
        return {};
    // The tools lie one folder below the prefix, the program in the install's own folder.
    return {own, own + "../" MNSX_APP_INSTALL_DIR "/"};
}

std::string findProgramFolder()
{
    for (const std::string& folder : programFolderCandidates()) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(folder + "MNSX.DAT", ec))
            return folder;
    }
    return {};
}

} // namespace mnsx
