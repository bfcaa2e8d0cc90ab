#pragma once

#include "catalogue/catalogue.h"
#include "catalogue/queryreader.h"
#include "conversion/conversion.h"

#include <sys/stat.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mnsx::searchprovider {

// What the desktop shows for one result. Texts are UTF-8.
struct ResultMeta {
    std::string id;
    std::string name;          // the result as the window shows it, and the target unit
    std::string description;   // the amount, the source unit and the category
    std::string clipboardText; // exactly the window's result text
};

// The link pokes that set the window up for a result, in the order they must go.
using WindowPokes = std::array<std::pair<std::string, std::string>, 4>;

// The answers of the desktop search, with no bus: queries in, result identifiers out,
// and what each identifier shows and opens. An identifier holds its whole conversion
// ("CATEGORY:FROM:TO:AMOUNT", the amount as the window's SetAmt poke leaves it), so
// that it means the same to a service started again.
//
// The catalogue and the options are found by mnsx-convert's rules (beside this program,
// then the installed tree) and read again whenever either file has changed.
class SearchProvider {
public:
    SearchProvider();

    // Reads the catalogue and the options again when either file has changed since they
    // were read; once for each call from the desktop, before it is answered.
    void refresh();

    // The terms as the shell splits a query at blanks; at most MostResults identifiers,
    // best first.
    std::vector<std::string> results(const std::vector<std::string_view>& terms);
    std::optional<ResultMeta> meta(std::string_view id);
    std::optional<WindowPokes> pokes(std::string_view id);

    static constexpr std::size_t MostResults = 5;

private:
    struct Conversion {
        QueryReading reading;
        std::string result; // Windows-1252, as ToAmt holds it
    };
    struct FileState {
        bool present = false;
        struct stat info {};
    };
    static bool sameFile(const FileState& a, const FileState& b);

    std::optional<Conversion> conversionOf(std::string_view id) const;

    std::string m_dataPath;
    std::string m_optionsPath;
    FileState m_data;
    FileState m_options;
    bool m_loaded = false;
    std::unique_ptr<Catalogue> m_catalogue;
    std::unique_ptr<QueryReader> m_reader;
    RoundingOptions m_roundingOptions;
};

} // namespace mnsx::searchprovider
