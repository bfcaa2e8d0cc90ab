#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mnsx::dat {

// The source is one tab-separated table. After comment lines ("#" first) and blank
// lines comes the header; then a category line ("category", name) opens each category
// and a unit line ("unit", name, factor) adds a unit to the category above it.
inline constexpr std::string_view SourceComment =
    "# Mensurix unit catalogue, the source form of MNSX.DAT (mnsx-dat compile, mnsx-dat dump).";
inline constexpr std::string_view SourceHeader = "kind\tname\tfactor";
inline constexpr std::string_view CategoryKind = "category";
inline constexpr std::string_view UnitKind = "unit";

// One field of the catalogue source: UTF-8 text on the page, Windows-1252 bytes in the
// data file. Bytes that a tab-separated line cannot hold as they are, or that a reader
// would not see, are written as escapes: \\ \t \n \r, \xHH for the other control bytes
// and the five bytes Windows-1252 leaves undefined, and \x20 for a blank at either end
// of a field (editors drop trailing blanks). Every byte string has exactly one field
// form, so a data file survives dump and compile unchanged.

std::string fieldFromBytes(std::string_view bytes);

// The bytes a field stands for; std::nullopt with the reason in error when the field
// holds an unknown escape or a character that Windows-1252 cannot hold.
std::optional<std::string> bytesFromField(std::string_view field, std::string& error);

} // namespace mnsx::dat
