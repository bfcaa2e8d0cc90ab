#include "settings/programfiles.h"

#include "settings/appfolder.h"
#include "settings/settingslocation.h"

#include <filesystem>
#include <system_error>

namespace mnsx {

std::vector<std::string> programFolderCandidates()
{
    const std::string own = appFolder();
    if (own.empty())
        return {};
    return {own, own + "../lib/mensurix/"};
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

std::string settingsFilePath(const std::string& programFolder)
{
    // The file the window reads at start-up, per-user fallback included.
    return optionsReadPath(programFolder);
}

} // namespace mnsx
