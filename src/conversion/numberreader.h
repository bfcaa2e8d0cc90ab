#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace mnsx {

// The one lenient reader every text goes through on its way to a number: amounts,
// unit factors, link label texts and settings values.
//
// Blanks, tabs and line feeds are skipped wherever they stand. Then an optional sign,
// digits with at most one ".", and an optional exponent (E or D in either case, an
// optional sign, digits); or, after &H or &O, a whole number in hexadecimal or octal.
// Reading stops at the first character that cannot continue the number. A text with
// no number reads as 0; so does a sign before &H or &O, which the prefixes do not take.
// "." is the decimal point whatever the locale.
//
// The result is the correctly rounded double of the digits read. The only failure is a
// number beyond the range of a double, reported as std::nullopt. A number too small to
// hold reads as 0 (or the nearest subnormal), which is no failure.
std::optional<double> readNumber(std::string_view text);

// The same reading, which also says where it stopped: length is set to the length of
// the beginning of text that holds the number read, with the blanks, tabs and line
// feeds around it and inside it. text.size() when the whole text was read; 0 when it
// holds no number (no digit where the reader looks). An exponent letter or a prefix
// without digits after it is not part of the number.
std::optional<double> readNumber(std::string_view text, std::size_t& length);

// The length readNumber reports for text: the window marks the rest as unread.
std::size_t numberLength(std::string_view text);

// A link label's text read as a whole number: the number reader, then rounding to the
// nearest integer with halves going to the even neighbour. Fails when the reader fails
// or when the rounded value lies outside -32768..32767.
std::optional<std::int16_t> readWholeNumber(std::string_view text);

} // namespace mnsx
