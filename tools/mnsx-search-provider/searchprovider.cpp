/*
 * Turns desktop search terms into conversion identifiers, and turns an identifier back into
 * display text or window pokes. refresh() brings the catalogue, its reader and the rounding
 * options into line with the files on disk; the other methods work from that state and never
 * refresh it themselves. results() writes identifiers, while meta() and pokes() both go through
 * conversionOf(), which checks an identifier from scratch and computes its result again. Nothing
 * is remembered per query, so the identifier text alone must carry the conversion. Without a
 * loaded catalogue every answer is empty.
 */
#include "searchprovider.h"

#include "catalogue/catalogueloader.h"
#include "catalogue/readingresult.h"
#include "catalogue/unitsearch.h"
#include "catalogue/windows1252.h"
#include "conversion/numberreader.h"
#include "conversion/rendering.h"
#include "settings/options.h"
#include "settings/programfiles.h"
#include "settings/settingslocation.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace mnsx::searchprovider {

namespace {

// The longest amount an identifier holds: the full-precision rendering's, with room.
constexpr std::size_t MostAmountBytes = 32;

// Strips blanks only, not tabs: "  cm " has its first kept character at 2 and its last at 3,
// giving "cm". Text with nothing but blanks must return early, because substr() throws when
// started at npos.
std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Four characters at most, so the number cannot overflow an int. "12a" fails because parsing stops
// before the end, though value already holds 12 by then. "-5" passes here and is left to the
// caller's range check.
bool readWhole(std::string_view digits, int& value)
{
    if (digits.empty() || digits.size() > 4)
        return false;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() && end == digits.data() + digits.size();
}

} // namespace

bool SearchProvider::sameFile(const FileState& a, const FileState& b)
{
    if (a.present != b.present)
        return false;
    // Two absent files are equal whatever their info holds, since stat may have filled it for
    // something that is not a regular file.
    if (!a.present)
        return true;
    // Device and inode catch a file replaced by another of the same size and times; the change
    // time catches an edit after which the modification time was set back.
    return a.info.st_dev == b.info.st_dev && a.info.st_ino == b.info.st_ino &&
           a.info.st_size == b.info.st_size && a.info.st_mtim.tv_sec == b.info.st_mtim.tv_sec &&
           a.info.st_mtim.tv_nsec == b.info.st_mtim.tv_nsec &&
           a.info.st_ctim.tv_sec == b.info.st_ctim.tv_sec &&
           a.info.st_ctim.tv_nsec == b.info.st_ctim.tv_nsec;
}

SearchProvider::SearchProvider()
{
    refresh();
}

void SearchProvider::refresh()
{
    // A few stat calls a query: cheaper than any watch, and never out of date.
    const std::string folder = findProgramFolder();
    const std::string dataPath = folder.empty() ? std::string() : folder + "MNSX.DAT";
    const std::string optionsPath = folder.empty() ? std::string() : optionsReadPath(folder);
    auto stateOf = [](const std::string& path) {
        FileState state;
        state.present =
            !path.empty() && ::stat(path.c_str(), &state.info) == 0 && S_ISREG(state.info.st_mode);
        return state;
    };
    const FileState data = stateOf(dataPath);
    const FileState options = stateOf(optionsPath);
    // m_loaded is false only on the first call, which forces both reads even when the files are
    // absent and would match the default states.
    const bool dataSame = m_loaded && dataPath == m_dataPath && sameFile(data, m_data);
    const bool optionsSame =
        m_loaded && optionsPath == m_optionsPath && sameFile(options, m_options);
    if (!dataSame) {
        // The reader is built from the catalogue, so it goes first. The two pointers are set and
        // cleared together: either both are present or neither is.
        m_reader.reset();
        m_catalogue.reset();
        if (data.present) {
            auto catalogue = std::make_unique<Catalogue>();
            // A file gone since the stat above is reported, never created: the service
            // only reads, and the folder may be the install tree.
            const LoadStatus status = loadCatalogue(dataPath, *catalogue, {}, MissingFile::Refuse);
            if (status.ok) {
                m_catalogue = std::move(catalogue);
                m_reader = std::make_unique<QueryReader>(*m_catalogue);
            } else {
                // The message holds the path as the file system has it, as the other
                // programs print it.
                std::fprintf(stderr, "mnsx-search-provider: %s\n", status.message.c_str());
            }
        } else {
            std::fprintf(stderr, "mnsx-search-provider: no catalogue found beside the program\n");
        }
    }
    if (!optionsSame)
        m_roundingOptions = options.present ? loadOptions(optionsPath) : RoundingOptions{};
    // Recorded after a failed load too, so a bad or absent catalogue is reported once and not
    // tried again until its path or state changes.
    m_dataPath = dataPath;
    m_optionsPath = optionsPath;
    m_data = data;
    m_options = options;
    m_loaded = true;
}

std::vector<std::string> SearchProvider::results(const std::vector<std::string_view>& terms)
{
    std::vector<std::string> ids;
    if (!m_reader)
        return ids;
    std::string query;
    // The extra 1 counts the joining blank. Too long a query gives no results at all rather than
    // those of a shortened one.
    for (const std::string_view term : terms) {
        // A query longer than any the reader reads is not even put together.
        if (query.size() + term.size() + 1 > QueryReader::MostQueryBytes * 4)
            return ids;
        query += (query.empty() ? "" : " ") + std::string(term);
    }
    const QueryOutcome outcome = m_reader->read(queryFromUtf8(query));
    // An amount read only in part is not what the user typed.
    if (!outcome.unreadAmount.empty())
        return ids;
    // Taken by value because the amount is rewritten below.
    for (QueryReading reading : outcome.readings) {
        // The window's SetAmt poke leaves the amount in the full-precision rendering, and
        // that is the amount the result is for.
        const std::optional<double> amount = readNumber(reading.amount);
        if (!amount)
            continue;
        // Must come before the result is computed, so that the check here uses the same amount
        // text that conversionOf() will later read from the identifier.
        reading.amount = renderFull(*amount);
        if (!isNumberResult(readingResult(*m_catalogue, reading, m_roundingOptions)))
            continue;
        std::string id = renderWhole(reading.category) + ":" + renderWhole(reading.fromPosition()) +
                         ":" + renderWhole(reading.toPosition) + ":" + reading.amount;
        // Readings that differ only in how the amount was written become the same identifier after
        // rendering. The first keeps its place, and repeats do not count towards MostResults.
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(std::move(id));
        if (ids.size() == MostResults)
            break;
    }
    return ids;
}

std::optional<SearchProvider::Conversion> SearchProvider::conversionOf(std::string_view id) const
{
    if (!m_catalogue)
        return std::nullopt;
    // For "3:12:4:2.5" the loop takes 3, 12 and 4, each time cutting the text past the colon, and
    // leaves "2.5" in id as the amount.
    int numbers[3] = {};
    for (int& number : numbers) {
        const std::size_t colon = id.find(':');
        if (colon == std::string_view::npos || !readWhole(id.substr(0, colon), number))
            return std::nullopt;
        id.remove_prefix(colon + 1);
    }
    const auto [category, from, to] = numbers;
    const Catalogue& c = *m_catalogue;
    // Positions count from 1. The category is tested first, so the unit counts are only asked for
    // a category that exists.
    if (category < 1 || category > c.categoryCount() || from < 1 ||
        from > c.listedUnitCount(category) || to < 1 || to > c.listedUnitCount(category))
        return std::nullopt;
    // Only an amount as this service writes it: what SetAmt would leave unchanged.
    const std::optional<double> amount =
        id.size() <= MostAmountBytes ? readNumber(id) : std::nullopt;
    if (!amount || renderFull(*amount) != id)
        return std::nullopt;
    Conversion conversion;
    conversion.reading = oneTermReading(std::string(id), {category, from}, to);
    // Uses the rounding options as they are now, so an identifier handed out earlier may show
    // different digits after the options change.
    conversion.result = readingResult(c, conversion.reading, m_roundingOptions);
    if (!isNumberResult(conversion.result))
        return std::nullopt;
    return conversion;
}

std::optional<ResultMeta> SearchProvider::meta(std::string_view id)
{
    const std::optional<Conversion> conversion = conversionOf(id);
    if (!conversion)
        return std::nullopt;
    // conversionOf() gives nothing without a catalogue, so the pointer is set once this line is
    // reached.
    const Catalogue& c = *m_catalogue;
    const QueryReading& reading = conversion->reading;
    ResultMeta meta;
    meta.id = std::string(id);
    meta.clipboardText = windows1252ToUtf8(conversion->result);
    meta.name = meta.clipboardText + " " +
                windows1252ToUtf8(trimmed(c.unitName(reading.toPosition, reading.category)));
    // Catalogue text is Windows-1252 and is converted piece by piece; the dash stays outside those
    // calls because it is not in that encoding.
    meta.description =
        windows1252ToUtf8(reading.amount + " " +
                          trimmed(c.unitName(reading.fromPosition(), reading.category))) +
        " \u2014 " + windows1252ToUtf8(withoutAccessKeys(c.categoryName(reading.category)));
    return meta;
}

std::optional<WindowPokes> SearchProvider::pokes(std::string_view id)
{
    const std::optional<Conversion> conversion = conversionOf(id);
    if (!conversion)
        return std::nullopt;
    const QueryReading& reading = conversion->reading;
    // The amount goes out exactly as it stands in the identifier, since conversionOf() refuses one
    // that rendering would alter.
    return WindowPokes{{{"Category", renderWhole(reading.category)},
                        {"FromUnit", renderWhole(reading.fromPosition())},
                        {"ToUnit", renderWhole(reading.toPosition)},
                        {"SetAmt", reading.amount}}};
}

} // namespace mnsx::searchprovider
