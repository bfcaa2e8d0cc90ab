/*
 * Supplies the catalogue data the benchmarks load, either the standard file beside the program or
 * bytes built from made-up units. sampleCatalogue and catalogueWithFullCategories both fill a
 * Catalogue through fillCategory and turn it into bytes with writeCatalogue, while catalogueFile
 * chooses between the standard file and a sample.
 */
#include "catalogues.h"

#include "catalogue/catalogueloader.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace mnsx::bench {

namespace {

// The 0.3 keeps the divisor from being zero for category 0. Unit 1 of category 1 is 4.7 / 1.3,
// written as 3.61538461538.
std::string factorText(int unit, int category)
{
    char factor[32];
    std::snprintf(factor, sizeof factor, "%.12G", (unit * 3.7 + 1.0) / (category + 0.3));
    return factor;
}

void fillCategory(Catalogue& catalogue, int category, int units)
{
    for (int u = 1; u <= units; ++u)
        catalogue.setUnit(u, category, "Unit of measure " + std::to_string(u),
                          factorText(u, category));
}

} // namespace

bool writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string sampleCatalogue(int categories, int units)
{
    Catalogue catalogue;
    catalogue.setCategoryCount(static_cast<std::int16_t>(categories));
    for (int c = 1; c <= categories; ++c) {
        catalogue.setCategoryName(c, "Category " + std::to_string(c));
        fillCategory(catalogue, c, units);
    }
    return writeCatalogue(catalogue);
}

std::string catalogueFile(const std::string& binDir, const std::string& folder)
{
    const std::string standard = binDir + "/MNSX.DAT";
    // A file of two bytes or fewer counts as missing.
    if (std::filesystem::exists(standard) && std::filesystem::file_size(standard) > 2)
        return standard;
    std::fprintf(stderr, "note: %s is missing; using a made-up catalogue of 18 x 30 units\n",
                 standard.c_str());
    // The name is appended directly, so folder must end in a slash.
    const std::string sample = folder + "MNSX.DAT";
    writeBytes(sample, sampleCatalogue(18, 30));
    return sample;
}

std::string catalogueWithFullCategories(const std::string& file, int bigCategory1, int bigCategory2)
{
    Catalogue catalogue;
    (void)loadCatalogue(file, catalogue);
    // The count is only ever raised: with 18 categories, 17 leaves it alone and 20 makes it 20.
    // Units the two categories already had are overwritten.
    for (int c : {bigCategory1, bigCategory2}) {
        if (catalogue.categoryCount() < c)
            catalogue.setCategoryCount(static_cast<std::int16_t>(c));
        fillCategory(catalogue, c, Catalogue::MaxUnits);
    }
    return writeCatalogue(catalogue);
}

} // namespace mnsx::bench
