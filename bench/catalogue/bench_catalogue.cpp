// Loading the largest catalogue the tables hold, 30 categories of 150 units, the
// way start-up does: from the data file on disk, with a window that costs nothing.

#include "catalogue/buttoncolumns.h"
#include "catalogue/catalogueloader.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Stands in for the window: creating, captioning and placing a button cost nothing, so the times
// hold the loader's and the columns' own work and no drawing.
class NullHost : public mnsx::ButtonColumnHost {
public:
    void createButton(int) override {}
    void setButtonCaption(int, const std::string&) override {}
    // A width of 90 for each byte, so "Foot" measures 360: longer names still come out wider, with
    // no font involved.
    int measureText(const std::string& text) override { return 90 * static_cast<int>(text.size()); }
    void placeButton(int, int, int, int) override {}
};

// Names of about 20 bytes and factors of about 17, like the standard catalogue's.
std::string fullCatalogue()
{
    // Both tables are filled to their limits and numbered from 1, so each loop runs up to and
    // including its maximum.
    mnsx::Catalogue catalogue;
    catalogue.setCategoryCount(mnsx::Catalogue::MaxCategories);
    for (int c = 1; c <= mnsx::Catalogue::MaxCategories; ++c) {
        catalogue.setCategoryName(c, "Category number " + std::to_string(c));
        for (int u = 1; u <= mnsx::Catalogue::MaxUnits; ++u) {
            char factor[32];
            // Factors run from 1/8, written 1.2500000000E-01, down to 1/1080, written
            // 9.2592592593E-04. Each takes 16 characters, well inside the buffer.
            std::snprintf(factor, sizeof factor, "%.10E", 1.0 / (u * 7.0 + c));
            catalogue.setUnit(u, c, "Unit name number " + std::to_string(u), factor);
        }
    }
    return mnsx::writeCatalogue(catalogue);
}

// Owns a new temporary folder with the catalogue file in it and removes both at the end of its
// life, so it must outlive every load from path().
class DataFile {
public:
    DataFile()
    {
        // mkdtemp writes the folder's real name over the six X's, so the text has to be a writable
        // string and m_folder is set only after the call.
        std::string folder = (std::filesystem::temp_directory_path() / "bench_catalogue.XXXXXX");
        if (::mkdtemp(folder.data()) == nullptr) {
            std::abort();
        }
        m_folder = folder;
        m_path = (m_folder / "MNSX.DAT").string();
        const std::string bytes = fullCatalogue();
        std::FILE* file = std::fopen(m_path.c_str(), "wb");
        // A short write counts as a failure too; otherwise a cut-off catalogue would be what the
        // benchmarks load.
        if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
            std::abort();
        }
        // Closing flushes what stdio still buffers, so the loader finds the whole file on disk.
        std::fclose(file);
        m_size = bytes.size();
    }
    ~DataFile() { std::filesystem::remove_all(m_folder); }

    const std::string& path() const { return m_path; }
    std::size_t size() const { return m_size; }

private:
    std::filesystem::path m_folder;
    std::string m_path;
    std::size_t m_size = 0;
};

void BM_LoadFullCatalogueFromDisk(benchmark::State& state)
{
    const DataFile file;
    // One catalogue serves every iteration, so from the second load on the tables being filled
    // already hold the previous load's texts.
    auto catalogue = std::make_unique<mnsx::Catalogue>();
    NullHost host;
    mnsx::ButtonColumns columns(host);
    for (auto _ : state) {
        const mnsx::LoadStatus status =
            mnsx::loadCatalogue(file.path(), *catalogue, columns.placing());
        // Looking at the last category as well catches a load that reports success but leaves
        // units out.
        if (!status.ok || catalogue->listedUnitCount(30) != 150) {
            state.SkipWithError("the full catalogue did not load");
            break;
        }
        benchmark::DoNotOptimize(catalogue.get());
    }
    // Iterations times the file's size gives the total that the library turns into bytes per
    // second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
    state.counters["file_bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_LoadFullCatalogueFromDisk)->Unit(benchmark::kMicrosecond);

// The same parse without the file system, to tell the two costs apart.
void BM_ReadFullCatalogueInMemory(benchmark::State& state)
{
    const std::string bytes = fullCatalogue();
    // The view only points into bytes, which therefore has to stay alive and unchanged through the
    // loop.
    const std::span<const std::byte> view(reinterpret_cast<const std::byte*>(bytes.data()),
                                          bytes.size());
    auto catalogue = std::make_unique<mnsx::Catalogue>();
    NullHost host;
    mnsx::ButtonColumns columns(host);
    for (auto _ : state) {
        const mnsx::LoadStatus status = mnsx::readCatalogue(view, *catalogue, columns.placing());
        if (!status.ok) {
            state.SkipWithError("the full catalogue did not load");
            break;
        }
        benchmark::DoNotOptimize(catalogue.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadFullCatalogueInMemory)->Unit(benchmark::kMicrosecond);

// Start-up as it is: fresh tables, built and then filled, every text allocated anew.
// Freeing them is left out of the time; the program does that only when it ends.
void BM_LoadFullCatalogueIntoFreshTables(benchmark::State& state)
{
    const DataFile file;
    NullHost host;
    for (auto _ : state) {
        // Built inside the loop so that construction is part of each measured iteration, unlike in
        // the two benchmarks above.
        auto catalogue = std::make_unique<mnsx::Catalogue>();
        mnsx::ButtonColumns columns(host);
        const mnsx::LoadStatus status =
            mnsx::loadCatalogue(file.path(), *catalogue, columns.placing());
        if (!status.ok) {
            state.SkipWithError("the full catalogue did not load");
            break;
        }
        benchmark::DoNotOptimize(catalogue.get());
        // Without the explicit reset under a stopped clock, the catalogue would be freed at the
        // end of the iteration, with the clock running. Afterwards the pointer is empty and its
        // destructor has nothing to free.
        state.PauseTiming();
        catalogue.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadFullCatalogueIntoFreshTables)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
