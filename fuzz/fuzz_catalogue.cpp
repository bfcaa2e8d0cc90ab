// Any bytes as a data file: the loader must end with a catalogue or with the fatal
// error, never crash, hang or read past the bytes it was given; and what it builds must
// be a catalogue the rest of the program can trust.

#include "catalogue/buttoncolumns.h"
#include "catalogue/catalogueloader.h"
#include "fuzzcheck.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace {

// Records what the layout asks of the window. A text is as wide as it is long, 90
// twips a byte (about the bold 8.25 point face), so names of a few hundred bytes
// reach the 16-bit limit of the column edges.
class RecordingHost : public mnsx::ButtonColumnHost {
public:
    int created = 0;
    int highestCreated = 0;
    int placed = 0;

    void createButton(int index) override
    {
        FUZZ_CHECK(index > mnsx::ButtonColumns::DesignButtons);
        FUZZ_CHECK(index <= mnsx::Catalogue::MaxCategories);
        // Created in ascending order, from 17 on, each once.
        FUZZ_CHECK(index == (highestCreated == 0 ? mnsx::ButtonColumns::DesignButtons + 1
                                                 : highestCreated + 1));
        highestCreated = index;
        ++created;
    }
    void setButtonCaption(int index, const std::string&) override
    {
        FUZZ_CHECK(index >= 1 && index <= mnsx::Catalogue::MaxCategories);
    }
    int measureText(const std::string& text) override { return static_cast<int>(text.size() * 90); }
    void placeButton(int index, int left, int top, int width) override
    {
        FUZZ_CHECK(index >= 1 && index <= mnsx::Catalogue::MaxCategories);
        FUZZ_CHECK(left >= mnsx::ButtonColumns::FirstLeft);
        FUZZ_CHECK(width >= 0);
        // A column that reaches past 16-bit twips is refused, never wrapped.
        FUZZ_CHECK(left + width <= 32767);
        FUZZ_CHECK(top == mnsx::ButtonColumns::FirstTop + (index - 1) %
                                                              mnsx::ButtonColumns::PerColumn *
                                                              mnsx::ButtonColumns::RowPitch);
        ++placed;
    }
};

FUZZ_NO_COVERAGE bool sameTables(const mnsx::Catalogue& a, const mnsx::Catalogue& b)
{
    if (a.categoryCount() != b.categoryCount())
        return false;
    for (int c = 1; c <= mnsx::Catalogue::MaxCategories; ++c) {
        if (a.categoryName(c) != b.categoryName(c))
            return false;
        for (int u = 1; u <= mnsx::Catalogue::MaxUnits; ++u) {
            if (a.unitName(u, c) != b.unitName(u, c) || a.unitFactor(u, c) != b.unitFactor(u, c))
                return false;
        }
    }
    return true;
}

// Nothing outside the loaded categories is touched (every unit name there is still
// the single blank), and no text is longer than the format can state.
FUZZ_NO_COVERAGE void checkTables(const mnsx::Catalogue& catalogue, int loaded)
{
    for (int c = 1; c <= mnsx::Catalogue::MaxCategories; ++c) {
        const int listed = catalogue.listedUnitCount(c);
        FUZZ_CHECK(listed >= 0 && listed <= mnsx::Catalogue::MaxUnits);
        for (int u = 1; u <= mnsx::Catalogue::MaxUnits; ++u) {
            if (c > loaded) {
                FUZZ_CHECK(catalogue.unitName(u, c) == " ");
            }
            FUZZ_CHECK(catalogue.unitName(u, c).size() <= 32767);
            FUZZ_CHECK(catalogue.unitFactor(u, c).size() <= 32767);
        }
        FUZZ_CHECK(catalogue.categoryName(c).size() <= 32767);
        if (c > loaded) {
            FUZZ_CHECK(listed == 0);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // libFuzzer hands over exactly size bytes, so AddressSanitizer catches a read past
    // the end of the file's bytes.
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);

    RecordingHost host;
    mnsx::ButtonColumns columns(host);
    mnsx::Catalogue catalogue;
    const mnsx::LoadStatus status =
        mnsx::readCatalogue(bytes, catalogue, columns.placing(), "MNSX.DAT");

    if (!status.ok) {
        FUZZ_CHECK(!status.message.empty());
        FUZZ_CHECK(status.message.find("MNSX.DAT") != std::string::npos);
        return 0;
    }
    FUZZ_CHECK(status.message.empty());

    // A count of 0 or less is kept as read and loads nothing; above 30 it is fatal.
    const int count = catalogue.categoryCount();
    FUZZ_CHECK(count <= mnsx::Catalogue::MaxCategories);
    const int loaded = count > 0 ? count : 0;
    FUZZ_CHECK(host.created == (loaded > 16 ? loaded - 16 : 0));
    FUZZ_CHECK(host.placed == loaded);

    checkTables(catalogue, loaded);

    // The loaded tables written back as a data file read as the same tables.
    const std::string written = mnsx::writeCatalogue(catalogue);
    mnsx::Catalogue reread;
    const mnsx::LoadStatus rereadStatus =
        mnsx::readCatalogue(std::as_bytes(std::span(written.data(), written.size())), reread);
    FUZZ_CHECK(rereadStatus.ok);
    FUZZ_CHECK(sameTables(catalogue, reread));
    return 0;
}
