// Any text through the query reader, as a desktop search or a command line hands it
// over, over a small catalogue with the cases that make a query mean two things (the
// litre's L and the lambert's, C, F and K, ' and ", prefixes in either case). Every
// reading names listed units of one category, its amount reads as a number, and a
// reading the window can show converts to a text; the reader never takes long.

#include "catalogue/catalogue.h"
#include "catalogue/queryreader.h"
#include "catalogue/readingresult.h"
#include "conversion/numberreader.h"
#include "fuzzcheck.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace {

std::unique_ptr<mnsx::Catalogue> makeCatalogue()
{
    struct Row {
        int category;
        const char* name;
        const char* factor;
    };
    static const Row Rows[] = {
        {1, "Metre [m]", "1"},
        {1, "Millimetre [mm]", "1000"},
        {1, "Megametre [Mm]", "1E-06"},
        {1, "Foot [ft]", "3.2808398950131235"},
        {1, "Inch [in]", "39.37007874015748"},
        {1, "Foot (US survey) [ft]", "3.2808333333333333"},
        {1, "@ Foot (Roman)", "3.3783783783783785"},
        {1, "Point (desktop, 1/72 in) [pt]", "2834.6"},
        {2, "Square metre [m\xB2]", "1"},
        {2, "Square foot [ft\xB2]", "10.763910416709722"},
        {3, "Litre [L]", "1"},
        {3, "Millilitre [mL]", "1000"},
        {3, "Cup (US customary)", "4.22675"},
        {3, "Cup (metric, 250 mL)", "4"},
        {4, "Second [s]", "1"},
        {4, "Minute [min]", ".016666666666666666"},
        {4, "Hour [h]", ".0002777777777777778"},
        {5, "Pascal [Pa]", "1"},
        {5, "Megapascal [MPa]", "1E-06"},
        {5, "Specific gravity (water = 1 g/cm\xB3) [SG]", "0"},
        {6, "Coulomb [C]", "1"},
        {6, "Faraday [F]", "1.0364E-05"},
        {7,
         "Celsius [\xB0"
         "C]",
         ""},
        {7,
         "Fahrenheit [\xB0"
         "F]",
         ""},
        {7, "Kelvin [K]", ""},
        {7, "Rankine [\xB0R]", ""},
        {8, "Lambert [L]", "1"},
        {8, "Degree [\xB0]", "1"},
        {8, "Minute of arc [']", "60"},
        {8, "Second of arc [\"]", "3600"},
    };
    auto catalogue = std::make_unique<mnsx::Catalogue>();
    int position[9] = {};
    for (const Row& row : Rows) {
        catalogue->setCategoryName(row.category, "Category");
        catalogue->setUnit(++position[row.category], row.category, row.name, row.factor);
    }
    catalogue->setCategoryCount(8);
    return catalogue;
}

FUZZ_NO_COVERAGE void checkOutcome(const mnsx::Catalogue& catalogue,
                                   const mnsx::QueryOutcome& outcome)
{
    for (const mnsx::QueryReading& reading : outcome.readings) {
        FUZZ_CHECK(reading.category >= 1 && reading.category <= catalogue.categoryCount());
        FUZZ_CHECK(!reading.terms.empty());
        for (const mnsx::QueryTerm& term : reading.terms) {
            FUZZ_CHECK(term.unit.category == reading.category);
            FUZZ_CHECK(term.unit.position >= 1 &&
                       term.unit.position <= catalogue.listedUnitCount(reading.category));
        }
        FUZZ_CHECK(reading.toPosition >= 1 &&
                   reading.toPosition <= catalogue.listedUnitCount(reading.category));
        // A sum of parts is always a number the window reads whole.
        if (reading.terms.size() > 1) {
            FUZZ_CHECK(reading.category != 7);
            FUZZ_CHECK(mnsx::readNumber(reading.amount).has_value());
            FUZZ_CHECK(mnsx::numberLength(reading.amount) == reading.amount.size());
        }
        if (mnsx::readNumber(reading.amount))
            (void)mnsx::readingResult(catalogue, reading, {});
    }
    FUZZ_CHECK(!outcome.ambiguous || outcome.readings.size() > 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::unique_ptr<mnsx::Catalogue> catalogue = makeCatalogue();
    static const mnsx::QueryReader reader(*catalogue);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkOutcome(*catalogue, reader.read(text));
    checkOutcome(*catalogue, reader.read(mnsx::queryFromUtf8(text)));
    // The command line's three fields: the text cut at its first two blanks.
    const std::size_t first = text.find(' ');
    const std::size_t second = first == std::string_view::npos ? first : text.find(' ', first + 1);
    if (second != std::string_view::npos)
        checkOutcome(*catalogue, reader.readFields(text.substr(0, first),
                                                   text.substr(first + 1, second - first - 1),
                                                   text.substr(second + 1)));
    return 0;
}
