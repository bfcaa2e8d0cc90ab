#pragma once

#include "catalogue/catalogue.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mnsx::dat {

struct SourceMessage {
    int line = 0; // 1-based; 0 for a message about the whole source
    bool isError = true;
    std::string text;
};

struct SourceReport {
    std::vector<SourceMessage> messages;
    bool hasErrors() const;
};

// Reads the catalogue source into a fresh catalogue. Every malformed line is reported
// (not only the first), so one run shows all that needs fixing. The catalogue holds
// what the well-formed lines say; with errors it must not be written out.
//
// Errors: a line that is neither a category nor a unit, a unit before any category, a
// field with a bad escape or a character Windows-1252 cannot hold, a text over the
// data file's 32767 bytes, a 31st category or a 151st unit in one category, a blank
// unit name (the lists would end there), a factor that is not a plain decimal number,
// has text after the number, lies beyond the range of a double, is negative or reads
// as zero, and a Temperature category that is not category 7 with Celsius,
// Fahrenheit, Kelvin and Rankine first. Warning: no category 7 at all.
SourceReport readSource(std::string_view text, Catalogue& catalogue);

// The lines of one of the tool's tab-separated sources, each as its fields, after the
// header line: comment lines ("#" first) and blank lines are skipped, and a carriage
// return or a first line other than header is an error in report. False when the text
// holds no header line (it is empty, or comments alone), which is an error in report
// too, naming the text as what ("the source").
bool readTable(
    std::string_view text, std::string_view header, std::string_view what, SourceReport& report,
    const std::function<void(int line, const std::vector<std::string_view>& fields)>& read);

} // namespace mnsx::dat
