#pragma once

#include <string>

namespace mnsx::bench {

// The catalogue the benchmarks load: the standard MNSX.DAT beside the program when the
// build has made it, else a made-up one of the same size.
// Returns the path of a file that exists, writing the stand-in into folder if needed.
std::string catalogueFile(const std::string& binDir, const std::string& folder);

// The data file's bytes for categories x units made-up units, with names and factors of
// the lengths the standard catalogue has.
std::string sampleCatalogue(int categories, int units);

// The same catalogue as file, with categories bigCategory1 and bigCategory2 holding
// the 150 units the tables allow.
std::string catalogueWithFullCategories(const std::string& file, int bigCategory1,
                                        int bigCategory2);

bool writeBytes(const std::string& path, const std::string& bytes);

} // namespace mnsx::bench
