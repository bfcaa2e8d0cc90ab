/*
 * Parses the tab-separated catalogue source into a Catalogue and gathers messages by line instead
 * of stopping at the first error. readTable cuts the text into lines, deals with comments and the
 * header and hands the fields of each data line to a callback. SourceReader takes them in order,
 * since a unit belongs to the last category opened, and writes straight into the catalogue. finish
 * runs after the last line, because the temperature rules need the complete category list. After
 * errors the catalogue may be only partly filled, so callers must check hasErrors first.
 */
#include "sourcereader.h"

#include "sourcefields.h"

#include "conversion/numberreader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <optional>
#include <utility>

namespace mnsx::dat {

namespace {

// The largest length the data file's 16-bit signed length fields can state.
constexpr std::size_t MaxTextBytes = 32767;

// The fixed temperature formulas take positions 1 to 4 of category 7 as these scales.
constexpr int TemperatureCategory = 7;
constexpr std::array<std::string_view, 4> TemperatureScales = {"celsius", "fahrenheit", "kelvin",
                                                               "rankine"};

// Drops each &, so "&Temperature" and "Te&mperature" both become "temperature". The cast to
// unsigned char is needed because std::tolower is undefined for negative values other than EOF,
// which bytes above 127 can be as char.
std::string lowerWithoutAccessKeys(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c != '&') {
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return out;
}

bool isTemperatureName(std::string_view name)
{
    return lowerWithoutAccessKeys(name).find("temp") != std::string::npos;
}

// n tabs give n + 1 fields, and two tabs in a row enclose an empty one. The result is never empty,
// so callers can take front() without a test. The fields are views into the text of line and must
// not outlive it.
std::vector<std::string_view> splitTabs(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) {
            return fields;
        }
        start = tab + 1;
    }
}

// "kind<TAB>name<TAB>factor", as a message shows a header.
std::string shownHeader(std::string_view header)
{
    std::string shown;
    for (const char c : header) {
        shown += c == '\t' ? std::string("<TAB>") : std::string(1, c);
    }
    return shown;
}

// Returns pos itself when no digit stands there, which is how the caller tells an empty run of
// digits.
std::size_t skipDigits(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        ++pos;
    }
    return pos;
}

// The length of the plain decimal number at the start of text (sign, digits with at
// most one point, optional exponent), or 0 when text does not start with one. The
// number reader would also take blanks inside, &H and &O forms and trailing text; a
// factor written by hand should be none of these.
std::size_t plainNumberLength(std::string_view text)
{
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        ++pos;
    }
    const std::size_t intStart = pos;
    pos = skipDigits(text, pos);
    bool digits = pos > intStart;
    if (pos < text.size() && text[pos] == '.') {
        const std::size_t fracStart = pos + 1;
        const std::size_t fracEnd = skipDigits(text, fracStart);
        // A digit on either side of the point is enough: "5." and ".5" pass, "." alone does not.
        digits = digits || fracEnd > fracStart;
        pos = fracEnd;
    }
    if (!digits) {
        return 0;
    }
    if (pos < text.size() && std::string_view("EeDd").find(text[pos]) != std::string_view::npos) {
        std::size_t exp = pos + 1;
        if (exp < text.size() && (text[exp] == '+' || text[exp] == '-')) {
            ++exp;
        }
        const std::size_t expEnd = skipDigits(text, exp);
        // An exponent letter counts only with digits after it. For "1.5e" the length stays 3, and
        // the "e" is reported as text after the number.
        if (expEnd > exp) {
            pos = expEnd;
        }
    }
    return pos;
}

// std::nullopt means the factor passes. The tests on form come first, so that readNumber sees only
// plain decimals: "12 ft" has length 2 and is refused for the " ft" left over.
std::optional<std::string> factorProblem(std::string_view factor)
{
    const std::string quoted = "factor \"" + std::string(factor) + "\"";
    const std::size_t length = plainNumberLength(factor);
    if (length == 0) {
        return quoted + " is not a decimal number";
    }
    if (length < factor.size()) {
        return quoted + " has \"" + std::string(factor.substr(length)) + "\" after the number";
    }
    const std::optional<double> value = readNumber(factor);
    if (!value) {
        return quoted + " lies beyond the range of a double";
    }
    if (*value == 0.0) {
        return quoted + " reads as zero; a unit with factor 0 converts nothing";
    }
    if (*value < 0.0) {
        return quoted + " is negative";
    }
    return std::nullopt;
}

// Takes the lines in source order and keeps what later checks need: the line each category and
// unit came from, for messages, and whether a limit has been passed. Category and unit numbers are
// the sizes of these lists, counted from 1.
class SourceReader {
public:
    explicit SourceReader(Catalogue& catalogue) : m_catalogue(catalogue) {}

    void readFields(int line, const std::vector<std::string_view>& fields);
    void finish(bool headerSeen);
    SourceReport& report() { return m_report; }

private:
    struct CategoryLine {
        int line = 0;
        std::string name;
        // Entry k is the line of unit k + 1, malformed ones included.
        std::vector<int> unitLines;
    };

    void error(int line, std::string text)
    {
        m_report.messages.push_back({line, true, std::move(text)});
    }
    void warning(int line, std::string text)
    {
        m_report.messages.push_back({line, false, std::move(text)});
    }
    std::optional<std::string> text(int line, std::string_view field, std::string_view what);
    void readCategory(int line, const std::vector<std::string_view>& fields);
    void readUnit(int line, const std::vector<std::string_view>& fields);
    void checkTemperature();

    Catalogue& m_catalogue;
    SourceReport m_report;
    // Set by the first category beyond the limit and kept, so that the units after it do not land
    // in the last accepted category.
    bool m_tooManyCategories = false;
    bool m_tooManyUnits = false;
    std::vector<CategoryLine> m_categories;
};

std::optional<std::string> SourceReader::text(int line, std::string_view field,
                                              std::string_view what)
{
    std::string problem;
    std::optional<std::string> bytes = bytesFromField(field, problem);
    if (!bytes) {
        error(line, "the " + std::string(what) + ": " + problem);
        return std::nullopt;
    }
    // Measured after decoding, because the limit is on stored bytes: 32767 passes, 32768 does not.
    // A character that takes two bytes in UTF-8 counts as one.
    if (bytes->size() > MaxTextBytes) {
        error(line, "the " + std::string(what) + " is " + std::to_string(bytes->size()) +
                        " bytes long; the data file holds at most " + std::to_string(MaxTextBytes));
        return std::nullopt;
    }
    return bytes;
}

void SourceReader::readFields(int number, const std::vector<std::string_view>& fields)
{
    if (fields.front() == CategoryKind) {
        readCategory(number, fields);
    } else if (fields.front() == UnitKind) {
        readUnit(number, fields);
    } else {
        error(number, "unknown kind \"" + std::string(fields.front()) +
                          "\": a line is a category (category, name) or a unit (unit, "
                          "name, factor)");
    }
}

void SourceReader::readCategory(int line, const std::vector<std::string_view>& fields)
{
    // Tested before the line is added, so the list never outgrows the catalogue. Further category
    // lines are dropped without another message.
    if (m_categories.size() == Catalogue::MaxCategories) {
        if (!m_tooManyCategories) {
            error(line, "a 31st category: the data file holds at most " +
                            std::to_string(Catalogue::MaxCategories) + " categories");
        }
        m_tooManyCategories = true;
        return;
    }
    m_tooManyUnits = false;
    // The category counts before its fields are checked. A malformed line thus keeps its number,
    // and the units below it and the categories after it do not shift and cause errors of their
    // own.
    m_categories.push_back({line, {}, {}});
    const int c = static_cast<int>(m_categories.size());
    m_catalogue.setCategoryCount(static_cast<std::int16_t>(c));
    if (fields.size() != 2) {
        error(line, "a category line has 2 fields (category, name), this one " +
                        std::to_string(fields.size()));
        return;
    }
    if (std::optional<std::string> name = text(line, fields[1], "category name")) {
        // A copy stays here for checkTemperature, so it has to be made before the move.
        m_categories.back().name = *name;
        m_catalogue.setCategoryName(c, std::move(*name));
    }
}

void SourceReader::readUnit(int line, const std::vector<std::string_view>& fields)
{
    if (m_tooManyCategories) {
        return;
    }
    if (m_categories.empty()) {
        error(line, "a unit before the first category line");
        return;
    }
    CategoryLine& category = m_categories.back();
    if (category.unitLines.size() == Catalogue::MaxUnits) {
        if (!m_tooManyUnits) {
            error(line, "a 151st unit in category " + std::to_string(m_categories.size()) +
                            ": the data file holds at most " + std::to_string(Catalogue::MaxUnits) +
                            " units in a category");
        }
        m_tooManyUnits = true;
        return;
    }
    // Added before the fields are checked, as with a category: if unit 2 is malformed, the next
    // unit line is still unit 3, and only position 2 is left unset in the catalogue.
    category.unitLines.push_back(line);
    if (fields.size() != 3) {
        error(line, "a unit line has 3 fields (unit, name, factor), this one " +
                        std::to_string(fields.size()));
        return;
    }
    // Name and factor are both examined before either is given up, so one line can report two
    // errors.
    std::optional<std::string> name = text(line, fields[1], "unit name");
    std::optional<std::string> factor = text(line, fields[2], "factor");
    if (name && Catalogue::isBlankName(*name)) {
        error(line, "a blank unit name: the unit lists end before it, so neither it nor "
                    "the units after it could be chosen");
        name.reset();
    }
    if (factor) {
        if (std::optional<std::string> problem = factorProblem(*factor)) {
            error(line, *problem);
            factor.reset();
        }
    }
    if (name && factor) {
        // The line was added above, so the sizes are already the 1-based position and category.
        m_catalogue.setUnit(static_cast<int>(category.unitLines.size()),
                            static_cast<int>(m_categories.size()), std::move(*name),
                            std::move(*factor));
    }
}

void SourceReader::checkTemperature()
{
    // Runs for any number of categories, so a misplaced temperature category is reported even
    // where category 7 is missing.
    for (std::size_t i = 0; i < m_categories.size(); ++i) {
        const int c = static_cast<int>(i) + 1;
        if (c != TemperatureCategory && isTemperatureName(m_categories[i].name)) {
            error(m_categories[i].line,
                  "a temperature category as category " + std::to_string(c) +
                      ": the program converts temperatures in category 7 only");
        }
    }
    if (m_categories.size() < TemperatureCategory) {
        warning(0, "no category 7: the program converts category 7 by fixed temperature "
                   "formulas, so a catalogue to ship holds Temperature there");
        return;
    }
    const CategoryLine& temperature = m_categories[TemperatureCategory - 1];
    if (!isTemperatureName(temperature.name)) {
        error(temperature.line, "category 7 must be Temperature: the program converts it by "
                                "fixed formulas between Celsius, Fahrenheit, Kelvin and "
                                "Rankine");
        return;
    }
    for (std::size_t k = 0; k < TemperatureScales.size(); ++k) {
        const int position = static_cast<int>(k) + 1;
        const std::string expected(TemperatureScales[k]);
        const std::string scale = "unit " + std::to_string(position) +
                                  " of the Temperature category must be " + expected +
                                  ", the scale the formulas take position " +
                                  std::to_string(position) + " for";
        // Stops at the first gap: with two units the message names kelvin, position 3, and rankine
        // goes unmentioned.
        if (k >= temperature.unitLines.size()) {
            error(temperature.line, scale + "; the category has only " +
                                        std::to_string(temperature.unitLines.size()) + " units");
            return;
        }
        const std::string name =
            lowerWithoutAccessKeys(m_catalogue.unitName(position, TemperatureCategory));
        // A part of the name is enough, so "Degree &Celsius" passes for celsius.
        if (name.find(expected) == std::string::npos) {
            error(temperature.unitLines[k], scale);
        }
    }
}

void SourceReader::finish(bool headerSeen)
{
    // Without a header no line reached readFields, so the list is empty and the check would only
    // add the warning about category 7.
    if (headerSeen) {
        checkTemperature();
    }
}

} // namespace

bool SourceReport::hasErrors() const
{
    // Warnings do not count: a source with warnings alone still compiles.
    return std::any_of(messages.begin(), messages.end(),
                       [](const SourceMessage& m) { return m.isError; });
}

// Passes data lines to read with their line number and returns whether a header line was met.
// Kinds and field counts are left to the callback, which lets the catalogue source and the
// exceptions file share this code.
bool readTable(std::string_view text, std::string_view header, std::string_view what,
               SourceReport& report,
               const std::function<void(int, const std::vector<std::string_view>&)>& read)
{
    bool headerSeen = false;
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Moved on before any continue below, which would otherwise repeat the same line for ever.
        // A final line feed ends the last line and starts no new one.
        start = end == std::string_view::npos ? text.size() : end + 1;
        ++number;
        // Comes before the comment and blank tests, so a carriage return is reported in those
        // lines too.
        if (line.find('\r') != std::string_view::npos) {
            report.messages.push_back({number, true,
                                       "carriage return in the line: lines end with a line "
                                       "feed alone (write \\r for one inside a name)"});
            continue;
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (!headerSeen) {
            // Set even when the line is wrong: it is taken as a bad header and reported once, and
            // the lines after it are read as data.
            headerSeen = true;
            if (line != header) {
                report.messages.push_back(
                    {number, true, "expected the header line \"" + shownHeader(header) + "\""});
            }
            continue;
        }
        read(number, splitTabs(line));
    }
    if (!headerSeen) {
        report.messages.push_back({0, true,
                                   std::string(what) +
                                       " is empty: it needs at least the header line \"" +
                                       shownHeader(header) + "\""});
    }
    return headerSeen;
}

SourceReport readSource(std::string_view text, Catalogue& catalogue)
{
    SourceReader reader(catalogue);
    const bool headerSeen =
        readTable(text, SourceHeader, "the source", reader.report(),
                  [&reader](int number, const std::vector<std::string_view>& fields) {
                      reader.readFields(number, fields);
                  });
    reader.finish(headerSeen);
    // report() gives an lvalue, so without the move the message list would be copied; the reader
    // is not used again.
    return std::move(reader.report());
}

} // namespace mnsx::dat
