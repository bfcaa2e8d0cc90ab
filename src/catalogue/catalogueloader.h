#pragma once

#include "catalogue/catalogue.h"
#include "catalogue/categorybuttons.h"

#include <cstddef>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace mnsx {

// The outcome of reading the data file: ok, or the fatal error that ends start-up.
// After a failure the catalogue holds what was read before the fault and nothing else.
struct LoadStatus {
    bool ok = true;
    std::string message; // what the user is told when !ok
    // The failure lies with the file itself, not with what it holds: missing, not a
    // regular file, or it cannot be opened or read.
    bool unreadable = false;
};

// What loading does about a missing file: the program creates it, empty, as its data file
// always was; a tool that only reads one reports it missing.
enum class MissingFile { Create, Refuse };

// LoadCatalogue: reads AppFolder + "MNSX.DAT" into the catalogue, placing the
// category buttons as it goes through buttons (the window passes its layout's
// ButtonColumns::placing(); a reader without buttons passes nothing). A missing file is created
// empty (an empty catalogue), or with MissingFile::Refuse is a failure and nothing is created.
// Fatal: more than 30 categories, more than 150 units in a category, a negative text length, a
// column beyond 16-bit twips, a missing file that cannot be created, a path that is not a regular
// file (a FIFO, a device, a folder), a failing read. The file is read as a stream of the fields it
// declares and no further; the open never waits. A file that ends early reads as zeros and empty
// texts past its end; a text cut by the end keeps the bytes that are there. Every message names the
// file. The category count is tested as soon as it is read, each unit count likewise, so a file
// that declares too many records fails before any of them is stored. A category count of 0 or less
// loads nothing and is kept as read.
LoadStatus loadCatalogue(const std::string& path, Catalogue& catalogue,
                         const CategoryButtons& buttons = {},
                         MissingFile missing = MissingFile::Create);

// The same reading from bytes in memory (for tools and fuzzing); no file is created.
// Messages name source in place of the file ("in memory" when not given).
LoadStatus readCatalogue(std::span<const std::byte> bytes, Catalogue& catalogue,
                         const CategoryButtons& buttons = {});
LoadStatus readCatalogue(std::span<const std::byte> bytes, Catalogue& catalogue,
                         const CategoryButtons& buttons, std::string_view source);

// The data file's form of a catalogue: the inverse of readCatalogue for a loaded
// catalogue. It holds categoryCount categories (none when the count is 0 or less, at
// most 30), and for each the units from position 1 up to the last position that
// loading filled, that is the last whose cell is not the unloaded one (a single-blank
// name with an empty factor). For the standard catalogue these are exactly the listed
// units 1..listedUnitCount; a blank-named unit followed by further units is kept too,
// so reading the written file gives back the same tables. Texts longer than the
// format's 32767 bytes are cut to that length.
std::string writeCatalogue(const Catalogue& catalogue);

} // namespace mnsx
