// The finder searches at each keystroke, so one search over the largest catalogue the
// tables hold (30 categories of 150 units) must be far below a frame; one- and
// three-letter queries are the common and the costly ones (nearly every unit matches).

#include "catalogue/unitsearch.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

namespace {

// Names like the standard catalogue's, 10 to 40 bytes, most ending in a symbol, with
// accents here and there: "Square kilometre per minute (sq km/min)".
std::unique_ptr<mnsx::Catalogue> fullCatalogue()
{
    static constexpr std::array<const char*, 12> Prefixes = {
        "",     "Square ",   "Cubic ", "Kilo",      "Milli", "Micro",
        "Mega", "Imperial ", "US ",    "Nautical ", "@ ",    "Centi"};
    static constexpr std::array<const char*, 13> Stems = {
        "metre",  "foot",   "mile",  "pound", "inch",           "gallon", "litre",
        "newton", "pascal", "joule", "watt",  "\xE5ngstr\xF6m", "calorie"};
    static constexpr std::array<const char*, 5> Tails = {"", " per second", " per minute",
                                                         " (thermochemical)", " (sym)"};
    auto catalogue = std::make_unique<mnsx::Catalogue>();
    for (int c = 1; c <= mnsx::Catalogue::MaxCategories; ++c) {
        catalogue->setCategoryName(c, "Category &" + std::to_string(c));
        for (int u = 1; u <= mnsx::Catalogue::MaxUnits; ++u) {
            const auto at = static_cast<std::size_t>(c * 151 + u);
            std::string name = std::string(Prefixes[at % Prefixes.size()]) +
                               Stems[(at / 3) % Stems.size()] + Tails[(at / 7) % Tails.size()];
            name[0] = name[0] == '@' ? '@' : static_cast<char>(std::toupper(name[0]));
            catalogue->setUnit(u, c, name, "1");
        }
    }
    catalogue->setCategoryCount(mnsx::Catalogue::MaxCategories);
    return catalogue;
}

void searchFullCatalogue(benchmark::State& state)
{
    static constexpr std::array<const char*, 4> Queries = {"m", "met", "k", "sq ft"};
    const auto catalogue = fullCatalogue();
    const mnsx::UnitIndex index(*catalogue);
    const std::string query = Queries[static_cast<std::size_t>(state.range(0))];
    std::size_t hits = 0;
    for (auto _ : state) {
        const auto found = index.search(query);
        hits = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.SetLabel("\"" + query + "\": " + std::to_string(hits) + " of " +
                   std::to_string(index.size()) + " units");
}
BENCHMARK(searchFullCatalogue)
    ->ArgName("query")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

// Made once when the finder opens or the converter starts.
void indexFullCatalogue(benchmark::State& state)
{
    const auto catalogue = fullCatalogue();
    for (auto _ : state) {
        const mnsx::UnitIndex index(*catalogue);
        benchmark::DoNotOptimize(index.size());
    }
}
BENCHMARK(indexFullCatalogue)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
